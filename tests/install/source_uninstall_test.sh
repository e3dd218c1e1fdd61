#!/usr/bin/env bash
# A source installation removes itself with its uninstall program: every
# installed file goes, with the folders that become empty, while a file of the
# user's keeps its folder.
source "$(dirname "$0")/common.sh"
build=$1
prefix=$scratch/prefix
install_build "$build" "$prefix"
uninstall=$prefix/libexec/corvane/uninstall
[ -x "$uninstall" ] || fail "no uninstall program installed"
mkdir -p "$scratch/tmp" "$prefix/share/corvane/Demos/mine"
echo "user's model" >"$prefix/share/corvane/Demos/mine/room.svoc"

export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
export TMPDIR=$scratch/tmp CORVANE_UNINSTALL_MESSAGES=terminal
echo y | "$uninstall" >"$scratch/uninstall.log" 2>&1 || fail "uninstall: $(cat "$scratch/uninstall.log")"
grep -q "successfully removed" "$scratch/uninstall.log" || fail "$(cat "$scratch/uninstall.log")"

left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
expected="./share ./share/corvane ./share/corvane/Demos ./share/corvane/Demos/mine ./share/corvane/Demos/mine/room.svoc "
[ "$left" == "$expected" ] || fail "left behind: $left"
echo "PASS"
