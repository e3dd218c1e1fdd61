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
