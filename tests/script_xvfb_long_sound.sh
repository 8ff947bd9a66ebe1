#!/usr/bin/env bash
# Starts the real program under Xvfb with a faked clock and a row whose sound
# lasts 10 s, and checks a screenshot taken 3 s into the alarm's first play:
# the turn-off button shows in its place and colour, and the row's band is red.
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
SRC_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC_DIR/tests/support/alarm_trial.sh"
begin_trial Xvfb xdotool xwininfo import convert sox pactl parec od

# A play count of 2: the repetition starts before the first play.
make_program_folder "UPDATE tblprogramsetting SET intSoundAlarmTimes = 2;"
start_recorded_sink
start_xvfb "$WORK"
start_program

# Before the alarm: the row counts down in the under-8-minutes band, and no
# turn-off button shows.
BEFORE="$SHOTS/long-sound-before.png"
await_board "$BEFORE"
echo "play count box at $AX,$AY; band before: $BAND"
BUTTON=$(region "$BEFORE" 217 19 $((AX + 34)) $((AY - 2)))
echo "button place before: $BUTTON"
[ "$(count "$BUTTON" white)" -eq "$(count "$BUTTON" all)" ] || fail "something shows where the turn-off button goes"

# The alarm, and a screenshot 3 s into its first play.
DURING="$SHOTS/long-sound-during.png"
shot_in_first_play "$DURING"

BUTTON=$(region "$DURING" 217 19 $((AX + 34)) $((AY - 2)))
BAND=$(row_band "$DURING" "$AX" "$AY")
echo "button during the play: $BUTTON"
echo "band during the play: $BAND"
[ "$(count "$BUTTON" pink)" -ge $(($(count "$BUTTON" all) * 6 / 10)) ] ||
  fail "the turn-off button is not on the screen in its colour during the play"
[ "$(count "$BUTTON" dark)" -ge 60 ] || fail "the turn-off button shows no caption"
[ "$(count "$BAND" red)" -ge $(($(count "$BAND" all) * 8 / 10)) ] ||
  fail "the row's band is not painted red during the play"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
