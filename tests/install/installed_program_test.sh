#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the installation read-only
# and uses the installed programs as a user of a system install would: on a
# demonstration model, writing only to the output folder given and to the
# user's data folder, never into the installation.
source "$(dirname "$0")/common.sh"
build=$1
python=${2:-}  # the Python the module was built for; none without a module
prefix=$scratch/prefix
install_build "$build" "$prefix"

for file in bin/corvane bin/corvane-cli share/corvane/int/dsp-mode.txt \
  share/corvane/int/model-0.svoc share/corvane/int/sub0/ParamListSrcKD.txt \
  share/corvane/int/sub1/outputOptions.txt share/corvane/int/About-prog.rtf \
  share/applications/corvane.desktop share/mime/packages/corvane.xml \
  share/icons/hicolor/scalable/apps/corvane.svg share/icons/hicolor/256x256/apps/corvane.png \
  share/man/man1/corvane.1.gz share/man/man1/corvane-cli.1.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
demos=("$prefix"/share/corvane/Demos/*.svoc)
[ -f "${demos[0]}" ] || fail "no demonstration models installed"
demo=${demos[0]}

# Read-only for users; root could still write, so a snapshot shows any change.
chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before=$(snapshot)

export HOME=$scratch/home XDG_DATA_HOME=$scratch/data
cli=$prefix/bin/corvane-cli
"$cli" --version | grep -Eqx 'corvane-cli [0-9]+\.[0-9]+.*' || fail "--version"
"$cli" check "$demo" | grep -qx "Compilation successful." || fail "check $demo"
"$cli" inspect "$demo" >"$scratch/report.txt" || fail "inspect $demo"
grep -q "$(basename "$demo")" "$scratch/report.txt" || fail "the report does not name the model"
mkdir "$scratch/out"
"$cli" run "$demo" --out "$scratch/out" >/dev/null || fail "run $demo"
name=$(basename "$demo" .svoc)
[ -s "$scratch/out/$name.csv" ] || fail "run wrote no $name.csv"
[ "$(wc -l <"$scratch/out/$name.csv")" -gt 5 ] || fail "$name.csv holds no rows"
# The Python module, from the site folder under the prefix.
if [ -n "$python" ]; then
  site=$("$python" -c 'import sys; print("lib/python%d.%d/dist-packages" % sys.version_info[:2])')
  [ -f "$prefix/$site/corvane/__init__.py" ] || fail "not installed: $site/corvane"
  check_python_module "$python" "$prefix/$site" "$demo"
fi
# Commands that only read and run write nothing into the user's data folder either.
[ ! -e "$XDG_DATA_HOME/Corvane" ] || fail "the command line wrote into the user's data folder"

# The window starts on the offscreen platform with a model file to open, and
# ends cleanly when the system asks it to.
QT_QPA_PLATFORM=offscreen "$prefix/bin/corvane" "$demo" &
window=$!
wait_until_catches "$window" 15 || fail "corvane ended at start-up"
kill -TERM "$window"
wait "$window" || fail "corvane did not close cleanly"

[ "$(snapshot)" == "$before" ] || fail "the installation was written to"
echo "PASS"
