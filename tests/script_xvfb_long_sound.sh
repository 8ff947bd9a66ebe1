#!/usr/bin/env bash
# Starts the real program under Xvfb with a faked clock and a row whose sound
# lasts 10 s, and checks a screenshot taken 3 s into the alarm's first play:
# the turn-off button shows in its place and colour, and the row's band is red.
set -euo pipefail
APP_DIR=$1
BUILD_DIR=$2
SRC_DIR=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb xdotool xwininfo import convert sox pactl parec od; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
FAKETIME_LIB=$(dpkg -L libfaketime 2>/dev/null | grep -m1 '/libfaketime\.so\.1$' || true)
[ -n "$FAKETIME_LIB" ] || { echo "missing libfaketime (scripts/setup.sh installs it)"; exit 1; }

WORK=$(mktemp -d)
XPID=""; PID=""; RECPID=""; SINK_MODULE=""; OWN_SERVER=""
SHOTS="$BUILD_DIR/screenshots"
mkdir -p "$SHOTS"
cleanup() {
  for p in $RECPID $PID $XPID; do kill "$p" 2>/dev/null || true; done
  for p in $RECPID $PID $XPID; do wait "$p" 2>/dev/null || true; done
  if [ -n "$SINK_MODULE" ]; then pactl unload-module "$SINK_MODULE" >/dev/null 2>&1 || true; fi
  if [ -n "$OWN_SERVER" ]; then stop_test_sound_server; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "---- program log ----"; cat "$WORK/app.log" 2>/dev/null || true
  exit 1
}

# ---- the program folder: a 10 s sound, a play count of 2, a row at 09:00 ----
cp -r "$APP_DIR" "$WORK/app"
sox -n -r 44100 -c 1 -b 16 "$WORK/long.wav" synth 10 sine 440 vol 0.5
{
  cat "$SRC_DIR/schema/chimewick.sql"
  echo "UPDATE tblprogramsetting SET intSoundAlarmTimes = 2;"
  echo "INSERT INTO tblchimewick (strWAVEFileNamePath, dtchimewickhhnn, strchimewick, dtchimewickmmmddyyyy)"
  echo "  VALUES ('$WORK/long.wav', '09:00:00', 'long sound', '2024-03-05');"
} >"$WORK/schema.sql"
rm -f "$WORK/app/chimewick.mdb"
"$BUILD_DIR/mkdb" "$WORK/schema.sql" "$WORK/app/chimewick.mdb"

export XDG_RUNTIME_DIR="$WORK/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$WORK"
unset QT_QPA_PLATFORM

# ---- sound: a null sink of this test's own, on the test server or a private one
if [ -z "${PULSE_SERVER:-}" ] || ! timeout 5 pactl info >/dev/null 2>&1; then
  source "$SRC_DIR/scripts/test-sound-server.sh"
  start_test_sound_server >/dev/null || fail "no sound server"
  OWN_SERVER=1
fi
SINK="chimewick_long_sound_$$"
SINK_MODULE=$(pactl load-module module-null-sink "sink_name=$SINK" rate=44100 norewinds=1) || fail "no null sink"
export PULSE_SINK=$SINK
REC="$WORK/monitor.raw"
parec -d "$SINK.monitor" --raw --format=s16le --rate=8000 --channels=1 --latency-msec=50 >"$REC" 2>/dev/null &
RECPID=$!

# Seconds of sound the sink has played so far: a sine at half scale is above
# 3000 in 88 % of its samples, silence never.
heard() {
  od -An -v -t d2 -w2 "$REC" | awk '{ if ($1 > 3000 || $1 < -3000) n++ } END { printf "%.2f\n", n / (8000 * 0.883) }'
}

# ---- the desktop ----------------------------------------------------------
source "$SRC_DIR/tests/support/xvfb.sh"
start_xvfb "$WORK"

# ---- the program, on a clock that this script moves ---------------------
# The clock runs at its normal pace from an offset read from a file, so the
# program can take as long as it needs to start before the alarm comes near.
export TZ=UTC
ALARM=$(date -u -d '2024-03-05 09:00:00' +%s)
CLOCK="$WORK/clock.rc"
set_clock() {  # set_clock SECONDS_BEFORE_THE_ALARM
  printf '%+d\n' $((ALARM - $1 - $(date +%s))) >"$CLOCK.new"
  mv "$CLOCK.new" "$CLOCK"
}
set_clock 150
(
  cd "$WORK/app"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  LD_PRELOAD=$FAKETIME_LIB FAKETIME_TIMESTAMP_FILE=$CLOCK FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    exec ./chimewick
) >"$WORK/app.log" 2>&1 &
PID=$!
for _ in $(seq 600); do
  xdotool search --onlyvisible --name '^Alarm Clock$' >/dev/null 2>&1 && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended"
  sleep 0.1
done

# Places on the board, from the play count box (the one pink control while no
# alarm sounds): the turn-off button and the row's description box.
pink_box() {  # prints X Y of the play count box in a screenshot, or nothing
  convert "$1" -fill black +opaque '#FFC0C0' -fill white -opaque '#FFC0C0' -trim -format '%w %h %X %Y' info:- 2>/dev/null |
    awk '$1 == 33 && $2 == 15 { sub(/^\+/, "", $3); sub(/^\+/, "", $4); print $3, $4 }'
}
# Counts the pixels of a region by kind: "red" (the alarm band), "green" (the
# band under 8 minutes), "white", "pink" (the shades of the button's face:
# red nearly full, green and blue equal and lower), "dark" (caption text) and all.
region() {  # region FILE W H X Y
  convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 txt:- | awk -F'[()]' '
    NR > 1 { split($2, c, ","); r = c[1] + 0; g = c[2] + 0; b = c[3] + 0; all++
             if (r == 255 && g == 0 && b == 0) red++
             if (r == 0 && g == 255 && b == 0) green++
             if (r == 255 && g == 255 && b == 255) white++
             if (r >= 240 && g == b && r > g) pink++
             if (r < 128 && g < 128 && b < 128) dark++ }
    END { printf "all=%d red=%d green=%d white=%d pink=%d dark=%d\n", all, red, green, white, pink, dark }'
}
count() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }  # count "$REGION" KIND

# Before the alarm: the row counts down in the under-8-minutes band, and no
# turn-off button shows.
BEFORE="$SHOTS/long-sound-before.png"
ANCHOR=""
for _ in $(seq 60); do
  import -window root "$BEFORE" 2>/dev/null || true
  ANCHOR=$(pink_box "$BEFORE")
  if [ -n "$ANCHOR" ]; then
    read -r AX AY <<<"$ANCHOR"
    BAND=$(region "$BEFORE" 377 25 $((AX + 16)) $((AY - 418)))
    [ "$(count "$BAND" green)" -gt 5000 ] && break
  fi
  sleep 0.5
done
[ -n "$ANCHOR" ] || fail "no play count box on the screen"
echo "play count box at $AX,$AY; band before: $BAND"
[ "$(count "$BAND" green)" -gt 5000 ] || fail "the row is not in its under-8-minutes band before the alarm"
BUTTON=$(region "$BEFORE" 217 19 $((AX + 34)) $((AY - 2)))
echo "button place before: $BUTTON"
[ "$(count "$BUTTON" white)" -eq "$(count "$BUTTON" all)" ] || fail "something shows where the turn-off button goes"

# The alarm: two seconds away, then 3 s into the first play (the beep is
# 0.15 s of sound before it).
set_clock 2
end=$((SECONDS + 90))
while :; do
  H=$(heard)
  awk -v h="$H" 'BEGIN { exit !(h >= 3.15) }' && break
  [ $SECONDS -lt $end ] || fail "the alarm's sound did not play ($H s heard)"
  kill -0 "$PID" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
DURING="$SHOTS/long-sound-during.png"
import -window root "$DURING"
H2=$(heard)
echo "sound heard: $H s before the screenshot, $H2 s after it"
awk -v h="$H2" 'BEGIN { exit !(h < 10.1) }' || fail "the screenshot came after the first play had ended"

BUTTON=$(region "$DURING" 217 19 $((AX + 34)) $((AY - 2)))
BAND=$(region "$DURING" 377 25 $((AX + 16)) $((AY - 418)))
echo "button during the play: $BUTTON"
echo "band during the play: $BAND"
[ "$(count "$BUTTON" pink)" -ge $(($(count "$BUTTON" all) * 6 / 10)) ] ||
  fail "the turn-off button is not on the screen in its colour during the play"
[ "$(count "$BUTTON" dark)" -ge 60 ] || fail "the turn-off button shows no caption"
[ "$(count "$BAND" red)" -ge $(($(count "$BAND" all) * 8 / 10)) ] ||
  fail "the row's band is not painted red during the play"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
