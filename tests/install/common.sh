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
