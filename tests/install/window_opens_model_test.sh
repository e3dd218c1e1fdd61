#!/usr/bin/env bash
# The installed window, started with a model file as a file manager starts it,
# opens that model: after "Go" on the title screen its caption names the file.
# Runs on a virtual X display (xvfb), where xdotool can press the key and read
# the caption.
source "$(dirname "$0")/common.sh"
build=$1
command -v xvfb-run >/dev/null || skip "xvfb-run not installed (xvfb)"
command -v xdotool >/dev/null || skip "xdotool not installed"
prefix=$scratch/prefix
install_build "$build" "$prefix"
demos=("$prefix"/share/corvane/Demos/*.svoc)
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data

cat >"$scratch/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
program=$1
model=$2
# The window of this X display, whatever platform the caller's environment names.
export QT_QPA_PLATFORM=xcb
"$program" "$model" &
window=$!
trap 'kill $window 2>/dev/null; wait $window 2>/dev/null' EXIT
# Waits up to 20 s for a visible window that the search arguments name, and
# prints its id. xdotool gives up on an X error when a window it looks at
# vanishes meanwhile (the title screen closing), so a failed search is
# started again until the time is up.
find_window() {
  local deadline=$((SECONDS + 20)) found
  while [ $SECONDS -lt $deadline ]; do
    if found=$(timeout $((deadline - SECONDS)) xdotool search --sync --onlyvisible "$@" 2>/dev/null); then
      head -1 <<<"$found"
      return 0
    fi
  done
  return 1
}
title=$(find_window --pid "$window")
[ -n "$title" ] || { echo "no title screen" >&2; exit 1; }
xdotool windowfocus --sync "$title" key Return
caption="Corvane 1.0:  $(basename "$model")"
find_window --name "^${caption//./\\.}\$" >/dev/null ||
  { echo "no window with the caption '$caption'" >&2; exit 1; }
SESSION
chmod +x "$scratch/session.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$scratch/session.sh" "$prefix/bin/corvane" "${demos[0]}" ||
  fail "the window did not open ${demos[0]}"
echo "PASS"
