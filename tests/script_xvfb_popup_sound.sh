#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager and a notification
# area, hides its frame into the tray, and checks a screenshot taken 3 s into
# an alarm's only play: the frame popped up painted, not blank.
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
SRC_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC_DIR/tests/support/alarm_trial.sh"
begin_trial Xvfb xdotool xwininfo xprop import convert sox pactl parec od trayer openbox
TRAYPID=""; WMPID=""
trap 'end_trial $TRAYPID $WMPID $XPID' EXIT

# Popping up on, one play: nothing else yields between the popup and the play.
# Waits for the desktop and the menus are capped at 30 s: a busy machine is
# slow, not broken.
make_program_folder "UPDATE tblprogramsetting SET intSoundAlarmTimes = 1, booAlarmPopupForm = -1, booMinimizeToTray = -1;"
start_recorded_sink
start_xvfb "$WORK"

# A window manager: a window shown again reaches the screen only after it has
# mapped it, as on a user's desktop. And a notification area to hide into.
openbox --sm-disable >"$WORK/wm.log" 2>&1 &
WMPID=$!
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "the window manager did not start"
trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 24 >"$WORK/tray.log" 2>&1 &
TRAYPID=$!
for _ in $(seq 300); do xdotool search --classname '^panel$' >/dev/null 2>&1 && break; sleep 0.1; done
xdotool search --classname '^panel$' >/dev/null 2>&1 || fail "the notification area did not start"

start_program
W=$(xdotool search --onlyvisible --name '^Alarm Clock$' | head -n1)
BEFORE="$SHOTS/popup-sound-before.png"
await_board "$BEFORE"
echo "play count box at $AX,$AY; band before: $BAND"

# "Utilities" > "Minimize To Tray" > "Minimize To Tray Now" hides the frame.
# Each menu is a window of its own; the keys go to it once it is open.
windows() { xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l; }
await_windows() {  # await_windows COUNT
  for _ in $(seq 300); do [ "$(windows)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "a menu did not open"
}
N=$(windows)
FX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ { print $4 }')
FY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ { print $4 }')
xdotool mousemove $((FX + 97)) $((FY + 8)) click 1
await_windows $((N + 1))
xdotool key --delay 150 Down Down Down Down Right
await_windows $((N + 2))
xdotool key --delay 150 Down Down Return
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^Alarm Clock$' >/dev/null 2>&1 || break
  sleep 0.1
done
! xdotool search --onlyvisible --name '^Alarm Clock$' >/dev/null 2>&1 || fail "the frame did not hide into the tray"
HIDDEN="$SHOTS/popup-sound-hidden.png"
import -window root "$HIDDEN"
[ -z "$(pink_box "$HIDDEN")" ] || fail "the board is still on the screen after hiding"

# The alarm, and a screenshot 3 s into its first play.
DURING="$SHOTS/popup-sound-during.png"
shot_in_first_play "$DURING"
xdotool search --onlyvisible --name '^Alarm Clock$' >/dev/null 2>&1 || fail "the frame did not pop up"

# The pass that tripped ran while the frame was hidden; the clock goes on
# during the play, and its next pass shows the row in its alarm band.
ANCHOR=$(pink_box "$DURING")
[ -n "$ANCHOR" ] || fail "the frame popped up blank: no board on the screen during the play"
read -r AX AY <<<"$ANCHOR"
BAND=$(row_band "$DURING" "$AX" "$AY")
echo "play count box at $AX,$AY; band during the play: $BAND"
[ "$(count "$BAND" red)" -gt 5000 ] || fail "the row's band is not painted in its alarm colour during the play"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
