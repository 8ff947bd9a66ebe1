#!/usr/bin/env bash
# Starts the real program under Xvfb with a faked clock and a 24-hour row at
# 09:00 whose sound lasts 10 s. The row rings; the running program's clock is
# then set back by a day, to just before the day's 09:00, and the row rings
# again then (both plays recorded on the null sink).
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
SRC_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC_DIR/tests/support/alarm_trial.sh"
begin_trial Xvfb xdotool xwininfo import convert sox pactl parec od

# One play per trip; the row made a 24-hour one (no date).
make_program_folder "UPDATE tblprogramsetting SET intSoundAlarmTimes = 1;"
echo "UPDATE tblchimewick SET dtchimewickmmmddyyyy = NULL;" >>"$WORK/schema.sql"
rm -f "$WORK/app/chimewick.mdb"
"$BUILD_DIR/mkdb" "$WORK/schema.sql" "$WORK/app/chimewick.mdb"
start_recorded_sink
start_xvfb "$WORK"
start_program

await_board "$SHOTS/clock-set-back-before.png"
echo "play count box at $AX,$AY; band before: $BAND"

# The first alarm, Mar 05 09:00, and the whole of its play.
set_clock 2
await_sound 9.5
FIRST=$(heard)
echo "first alarm heard: $FIRST s"

# The clock set back by a day, to 45 s before Mar 04 09:00, while the play
# ends; the row rings again at that day's 09:00.
ALARM=$((ALARM - 86400))
set_clock 45
await_sound "$(awk -v f="$FIRST" 'BEGIN { print f + 3 }')"
SECOND="$SHOTS/clock-set-back-second-play.png"
import -window root "$SECOND"
echo "after the set-back heard: $(heard) s in all"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
