#!/usr/bin/env bash
# Starts the real built program under Xvfb, waits for its window, takes a
# screenshot, checks that a second copy is refused, and closes it through
# its own "Program" > "Exit" menu.
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

WORK=$(mktemp -d)
XPID=""; PID=""; PID2=""
cleanup() {
  for p in $PID2 $PID $XPID; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A private copy of the program folder: the test never touches the staged one.
cp -r "$APP_DIR" "$WORK/app"
export XDG_RUNTIME_DIR="$WORK/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$WORK"
unset QT_QPA_PLATFORM
export PULSE_SERVER=${PULSE_SERVER:-unix:/nonexistent}

source "$(dirname "$0")/support/xvfb.sh"
start_xvfb "$WORK"

wait_window() {  # name, seconds
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    W=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$W" ] && { echo "$W"; return 0; }
    sleep 0.2
  done
  return 1
}

"$WORK/app/chimewick" >"$WORK/app.log" 2>&1 &
PID=$!
WIN=$(wait_window "Alarm Clock" 60) || { echo "no main window"; cat "$WORK/app.log"; exit 1; }
echo "main window $WIN"
sleep 1.5  # a few clock ticks
mkdir -p "$BUILD_DIR/screenshots"
if command -v import >/dev/null && import -help >/dev/null 2>&1; then
  import -window root "$BUILD_DIR/screenshots/xvfb-main.png" || true
fi

# A second copy is refused with its message and ends.
"$WORK/app/chimewick" >"$WORK/app2.log" 2>&1 &
PID2=$!
BOX=$(wait_window "CLICK TO END," 60) || { echo "second copy not refused"; cat "$WORK/app2.log"; exit 1; }
for attempt in 1 2 3 4 5; do
  xdotool windowfocus --sync "$BOX" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq $((attempt * 20))); do kill -0 "$PID2" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID2" 2>/dev/null || break
done
if kill -0 "$PID2" 2>/dev/null; then echo "second copy did not end"; exit 1; fi
PID2=""
kill -0 "$PID" || { echo "first copy died"; exit 1; }

# Program > Exit
# A slow machine may not have the menu open yet: try a few times.
for attempt in 1 2 3 4 5; do
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool mousemove --window "$WIN" 25 10 click 1
  sleep $((attempt))
  xdotool key Up Return || true  # the last item of "Program" is "Exit"
  for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID" 2>/dev/null || break
done
if kill -0 "$PID" 2>/dev/null; then echo "program did not close through Exit"; cat "$WORK/app.log"; exit 1; fi
wait "$PID" || { rc=$?; echo "program exit code $rc"; cat "$WORK/app.log"; exit 1; }
PID=""
echo "1 passed, 0 failed"
