# Shared by the install tests: a scratch folder removed at exit, failures, and
# an installation of the build into a prefix.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-install-test.XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Exit code 77 marks the test as skipped in ctest.
skip() {
  echo "SKIP: $*"
  exit 77
}

# install_build BUILD PREFIX: what `cmake --install` puts into PREFIX.
install_build() {
  cmake --install "$1" --prefix "$2" >"$scratch/install.log" || {
    cat "$scratch/install.log" >&2
    fail "cmake --install into $2"
  }
}

# wait_until_catches PID SIGNAL_NUMBER: waits until the running process has a
# handler of its own for the signal (its caught-signal mask in /proc), so that a
# test sends the signal to a program that is ready for it. Fails when the
# process ends first or takes more than two minutes.
wait_until_catches() {
  local mask
  for _ in $(seq 1200); do
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] || return 1
    (((16#$mask >> ($2 - 1)) & 1)) && return 0
    sleep 0.1
  done
  return 1
}

# check_python_module PYTHON SITE_FOLDER DEMO: the module installed in
# SITE_FOLDER, with its type stubs, imports, finds its installation's files and
# runs a model.
# Python's own bytecode cache stays out of the installation, as for a user
# who cannot write there.
check_python_module() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$2 "$1" - "$2" "$3" <<'PYTHON' || fail "the Python module in $2"
import pathlib, sys
import corvane
site, demo = (pathlib.Path(argument).resolve() for argument in sys.argv[1:])
assert pathlib.Path(corvane.__file__).resolve().parent == site / "corvane", corvane.__file__
for typing_file in ("py.typed", "__init__.pyi", "_corvane.pyi"):
    assert (site / "corvane" / typing_file).is_file(), typing_file
assert corvane.demo_folder().resolve() == demo.parent, corvane.demo_folder()
result = corvane.open(demo).run(solver="bdf")
assert result.ok and len(result.concentrations) > 5, result
print("corvane", corvane.__version__, "from", site)
PYTHON
}
