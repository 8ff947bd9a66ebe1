#!/usr/bin/env bash
# Starts the real program fresh under Xvfb and types a row at it with no
# click first: Space, BackSpace, Tab, "07:15", Tab, "Wake". A click on Save
# must store row 1 with no date, 07:15 and "Wake", a row that rings every
# day; then the faked clock is brought to just before 07:15 and it rings.
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
SRC_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC_DIR/tests/support/alarm_trial.sh"
begin_trial Xvfb xdotool xwininfo import convert sox pactl parec od sqlite3

# A fresh program folder: the project's schema and no rows.
cp -r "$APP_DIR" "$WORK/app"
rm -f "$WORK/app/chimewick.mdb"
"$BUILD_DIR/mkdb" "$SRC_DIR/schema/chimewick.sql" "$WORK/app/chimewick.mdb"
DB="$WORK/app/chimewick.mdb"
export XDG_RUNTIME_DIR="$WORK/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$WORK"
unset QT_QPA_PLATFORM

start_recorded_sink
start_xvfb "$WORK"
start_program
W=$(xdotool search --onlyvisible --name '^Alarm Clock$' | head -n1)

# The board on the screen, found by its play count box.
SHOT="$WORK/board.png"
ANCHOR=""
for _ in $(seq 100); do
  import -window root "$SHOT" 2>/dev/null || true
  ANCHOR=$(pink_box "$SHOT")
  [ -n "$ANCHOR" ] && break
  sleep 0.2
done
[ -n "$ANCHOR" ] || fail "no board on the screen"
read -r AX AY <<<"$ANCHOR"

# The keys go to the frame as it opened: no click anywhere before them.
xdotool windowfocus --sync "$W"
xdotool key --delay 120 space BackSpace Tab 0 7 colon 1 5 Tab
xdotool type --delay 120 Wake
# Save lies 332 px right of and 34 px below the play count box's corner.
xdotool mousemove $((AX + 332)) $((AY + 34)) click 1

row1() {
  sqlite3 -separator '|' "$DB" "SELECT ifnull(dtchimewickmmmddyyyy, ''), ifnull(dtchimewickhhnn, ''),
    ifnull(strchimewick, ''), booRepeat FROM tblchimewick ORDER BY lngchimewickid LIMIT 1;" 2>/dev/null || true
}
ROW=""
for _ in $(seq 150); do
  ROW=$(row1)
  [ -n "$ROW" ] && break
  sleep 0.2
done
echo "row 1 stored: $ROW"
[ "$ROW" = "|07:15:00|Wake|-1" ] || fail "row 1 is not the typed daily 07:15 \"Wake\": '$ROW'"
ROWS=$(sqlite3 "$DB" "SELECT count(*) FROM tblchimewick;")
[ "$ROWS" = 13 ] || fail "the save stored $ROWS rows"

# Nothing has sounded yet; the next morning, three seconds before 07:15.
[ "$(heard)" = "0.00" ] || fail "a sound played before the alarm: $(heard) s"
ALARM=$(date -u -d '2024-03-06 07:15:00' +%s)
set_clock 3
await_sound 0.5
echo "sound heard: $(heard) s"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
