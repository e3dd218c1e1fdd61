#!/usr/bin/env bash
# Builds the Debian package with CPack and reads it back with dpkg-deb: its
# dependencies come from the linked libraries, and it holds the programs, the
# system folder, the demonstration models, the desktop files and the manual
# pages, but not the uninstall program (the package manager removes it).
source "$(dirname "$0")/common.sh"
build=$1
python=${2:-}  # the Python the module was built for; none without a module
command -v dpkg-deb >/dev/null || skip "dpkg-deb not installed"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps not installed (dpkg-dev)"

(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  fail "cpack -G DEB"
}
packages=("$scratch"/package/corvane_*.deb)
package=${packages[0]}
[ -f "$package" ] || fail "cpack made no corvane_*.deb"

dpkg-deb --info "$package" >"$scratch/info.txt"
grep -q "^ Package: corvane$" "$scratch/info.txt" || fail "package name"
grep -q "^ Section: science$" "$scratch/info.txt" || fail "section"
depends=$(sed -n 's/^ Depends: //p' "$scratch/info.txt")
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
  grep -qxF "$library" <<<"$names" || fail "no dependency on $library: $depends"
done

dpkg-deb --contents "$package" | sed -E 's/^([^ ]+ +){5}//' >"$scratch/contents.txt"
for file in ./usr/bin/corvane ./usr/bin/corvane-cli ./usr/share/corvane/int/dsp-mode.txt \
  ./usr/share/corvane/int/model-0.svoc ./usr/share/corvane/int/sub1/ParamList_APM3.txt \
  ./usr/share/applications/corvane.desktop ./usr/share/mime/packages/corvane.xml \
  ./usr/share/icons/hicolor/scalable/apps/corvane.svg \
  ./usr/share/icons/hicolor/256x256/apps/corvane.png \
  ./usr/share/man/man1/corvane.1.gz ./usr/share/man/man1/corvane-cli.1.gz; do
  grep -qxF "$file" "$scratch/contents.txt" || fail "not in the package: $file"
done
grep -q '^./usr/share/corvane/Demos/.*\.svoc$' "$scratch/contents.txt" ||
  fail "no demonstration models in the package"
if grep -q "uninstall" "$scratch/contents.txt"; then fail "the package holds the uninstall program"; fi

# The Python module: in Python's site folder under /usr, with its dependencies,
# and working from the package's files (unpacked, not installed).
if [ -n "$python" ]; then
  site=$("$python" -c 'import sys; print("usr/lib/python%d.%d/dist-packages" % sys.version_info[:2])')
  grep -q "^./$site/corvane/_corvane\..*\.so$" "$scratch/contents.txt" ||
    fail "no Python module in the package"
  grep -qxF "./$site/corvane/__init__.py" "$scratch/contents.txt" || fail "no corvane/__init__.py"
  grep -qxF "python3-numpy" <<<"$names" || fail "no dependency on python3-numpy: $depends"
  dpkg-deb -x "$package" "$scratch/root"
  demos=("$scratch"/root/usr/share/corvane/Demos/*.svoc)
  check_python_module "$python" "$scratch/root/$site" "${demos[0]}"
fi
echo "PASS: $(basename "$package"), Depends: $depends"
