#!/usr/bin/env bash
# Starts the real program under Xvfb with a faked clock and a row whose sound
# lasts 30 s, and checks the window during the alarm's first play: its clock
# label moves on, and a click on the turn-off button stops the sound within
# half a second (as the null sink heard it) and hides the button.
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
SRC_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC_DIR/tests/support/alarm_trial.sh"
begin_trial Xvfb xdotool xwininfo import convert sox pactl parec od md5sum

# A play count of 2: the repetition, and with it the turn-off button, starts
# before the first play. The row's sound is made 30 s long.
make_program_folder "UPDATE tblprogramsetting SET intSoundAlarmTimes = 2;"
sox -n -r 44100 -c 1 -b 16 "$WORK/long.wav" synth 30 sine 440 vol 0.5
start_recorded_sink
start_xvfb "$WORK"
start_program

BEFORE="$SHOTS/stop-sound-before.png"
await_board "$BEFORE"
# The clock label above the rows, and the turn-off button, from the play count box.
clock_label() { convert "$1" -crop "200x20+$((AX + 110))+$((AY - 452))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
button() { region "$1" 217 19 $((AX + 34)) $((AY - 2)); }

# The alarm: a screenshot a second into its play, and another once the clock
# label shows another time, while the sound still plays.
set_clock 2
await_sound 1.15
FIRST="$SHOTS/stop-sound-playing-1.png"
SECOND="$SHOTS/stop-sound-playing-2.png"
import -window root "$FIRST"
changed=""
for _ in $(seq 50); do
  sleep 0.2
  import -window root "$SECOND"
  if [ "$(clock_label "$SECOND")" != "$(clock_label "$FIRST")" ]; then changed=1; break; fi
done
h=$(heard)
echo "sound heard at the second screenshot: $h s"
awk -v h="$h" 'BEGIN { exit !(h < 25) }' || fail "the play had nearly ended before the second screenshot"
[ -n "$changed" ] || fail "the clock label stood still during the play"
B=$(button "$SECOND")
echo "turn-off button during the play: $B"
[ "$(count "$B" pink)" -ge $(($(count "$B" all) * 6 / 10)) ] || fail "no turn-off button on the screen during the play"

# The click, and what the sink hears after it: heard() grows until the
# recording has caught up and then stands still.
xdotool mousemove $((AX + 34 + 108)) $((AY - 2 + 9)) click 1
at_click=$(heard)
last=$at_click
still=0
for _ in $(seq 100); do
  sleep 0.3
  now=$(heard)
  if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
  last=$now
  [ $still -ge 3 ] && break
done
echo "sound heard at the click: $at_click s; in all: $last s"
awk -v a="$at_click" -v b="$last" 'BEGIN { exit !(b - a < 0.5) }' ||
  fail "the sound went on for $(awk -v a="$at_click" -v b="$last" 'BEGIN { print b - a }') s after the click"

AFTER="$SHOTS/stop-sound-after.png"
import -window root "$AFTER"
B=$(button "$AFTER")
echo "turn-off button place after the click: $B"
[ "$(count "$B" white)" -eq "$(count "$B" all)" ] || fail "the turn-off button still shows after the click"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
