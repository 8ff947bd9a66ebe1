# shellcheck shell=bash
# Sourced by the script tests that let the real program sound an alarm: a row
# at 09:00 whose sound lasts 10 s, a null sink that records what is played, a
# clock the script moves, and readers of screenshots.

# The caller sets APP_DIR, BUILD_DIR and SRC_DIR and calls begin_trial first.

# begin_trial TOOL...: checks that the tools are there, makes the trial's
# folder WORK and the screenshots folder SHOTS, sources the private X
# server's helpers, and has end_trial run at exit (a caller with more
# processes to end sets its own trap after it).
begin_trial() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
  done
  WORK=$(mktemp -d)
  XPID=""
  SHOTS="$BUILD_DIR/screenshots"
  mkdir -p "$SHOTS"
  # shellcheck source=tests/support/xvfb.sh
  source "$SRC_DIR/tests/support/xvfb.sh"
  trap 'end_trial $XPID' EXIT
}

fail() {
  echo "FAILED: $*"
  echo "---- program log ----"; cat "$WORK/app.log" 2>/dev/null || true
  exit 1
}

# make_program_folder SQL...: the program folder $WORK/app with the project's
# schema, the row, and the given settings statements.
make_program_folder() {
  cp -r "$APP_DIR" "$WORK/app"
  sox -n -r 44100 -c 1 -b 16 "$WORK/long.wav" synth 10 sine 440 vol 0.5
  {
    cat "$SRC_DIR/schema/chimewick.sql"
    printf '%s\n' "$@"
    echo "INSERT INTO tblchimewick (strWAVEFileNamePath, dtchimewickhhnn, strchimewick, dtchimewickmmmddyyyy)"
    echo "  VALUES ('$WORK/long.wav', '09:00:00', 'long sound', '2024-03-05');"
  } >"$WORK/schema.sql"
  rm -f "$WORK/app/chimewick.mdb"
  "$BUILD_DIR/mkdb" "$WORK/schema.sql" "$WORK/app/chimewick.mdb"
  export XDG_RUNTIME_DIR="$WORK/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
  export HOME="$WORK"
  unset QT_QPA_PLATFORM
}

# start_recorded_sink: a null sink of the test's own, on the test server or a
# private one, recorded into $REC.
SINK_MODULE=""; OWN_SERVER=""; RECPID=""
start_recorded_sink() {
  if [ -z "${PULSE_SERVER:-}" ] || ! timeout 5 pactl info >/dev/null 2>&1; then
    source "$SRC_DIR/scripts/test-sound-server.sh"
    start_test_sound_server >/dev/null || fail "no sound server"
    OWN_SERVER=1
  fi
  local sink="chimewick_trial_$$"
  SINK_MODULE=$(pactl load-module module-null-sink "sink_name=$sink" rate=44100 norewinds=1) || fail "no null sink"
  export PULSE_SINK=$sink
  REC="$WORK/monitor.raw"
  parec -d "$sink.monitor" --raw --format=s16le --rate=8000 --channels=1 --latency-msec=50 >"$REC" 2>/dev/null &
  RECPID=$!
}

end_trial() {  # end_trial PID...: ends the program and those, then the sound, then the folder
  local p
  for p in $PID "$@" $RECPID; do kill "$p" 2>/dev/null || true; done
  for p in $PID "$@" $RECPID; do wait "$p" 2>/dev/null || true; done
  if [ -n "$SINK_MODULE" ]; then pactl unload-module "$SINK_MODULE" >/dev/null 2>&1 || true; fi
  if [ -n "$OWN_SERVER" ]; then stop_test_sound_server; fi
  rm -rf "$WORK"
}

# Seconds of sound the sink has played so far: a sine at half scale is above
# 3000 in 88 % of its samples, silence never.
heard() {
  od -An -v -t d2 -w2 "$REC" | awk '{ if ($1 > 3000 || $1 < -3000) n++ } END { printf "%.2f\n", n / (8000 * 0.883) }'
}

# The clock runs at its normal pace from an offset read from a file, so the
# program can take as long as it needs to start before the alarm comes near.
ALARM=""; CLOCK=""
set_clock() {  # set_clock SECONDS_BEFORE_THE_ALARM
  printf '%+d\n' $((ALARM - $1 - $(date +%s))) >"$CLOCK.new"
  mv "$CLOCK.new" "$CLOCK"
}

# start_program: the program on that clock, 150 s before the alarm; sets PID
# and returns once its frame is on the screen.
PID=""
start_program() {
  local lib
  lib=$(dpkg -L libfaketime 2>/dev/null | grep -m1 '/libfaketime\.so\.1$' || true)
  [ -n "$lib" ] || fail "missing libfaketime (scripts/setup.sh installs it)"
  export TZ=UTC
  ALARM=$(date -u -d '2024-03-05 09:00:00' +%s)
  CLOCK="$WORK/clock.rc"
  set_clock 150
  (
    cd "$WORK/app" || exit 1
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    LD_PRELOAD=$lib FAKETIME_TIMESTAMP_FILE=$CLOCK FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
      exec ./chimewick
  ) >"$WORK/app.log" 2>&1 &
  PID=$!
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Alarm Clock$' >/dev/null 2>&1 && return 0
    kill -0 "$PID" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "no frame on the screen"
}

# await_sound SECONDS: returns once the sink has played that much sound.
await_sound() {
  local end=$((SECONDS + 90)) h
  while :; do
    h=$(heard)
    awk -v h="$h" -v want="$1" 'BEGIN { exit !(h >= want) }' && return 0
    [ $SECONDS -lt $end ] || fail "the alarm's sound did not play ($h s heard)"
    kill -0 "$PID" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
}

# shot_in_first_play FILE: brings the alarm two seconds near, and takes a
# screenshot 3 s into its first play (the beep is 0.15 s of sound before it).
shot_in_first_play() {
  set_clock 2
  await_sound 3.15
  import -window root "$1"
  local h
  h=$(heard)
  echo "sound heard: $h s after the screenshot"
  awk -v h="$h" 'BEGIN { exit !(h < 10.1) }' || fail "the screenshot came after the first play had ended"
}

# Places on the board, from the play count box (the one pink control while no
# alarm sounds): the turn-off button and the row's description box.
pink_box() {  # prints X Y of the play count box in a screenshot, or nothing
  # The box is the one patch of its pink 33 x 15 pixels large; the turn-off
  # button beside it shows a few pixels of the same pink at its corners.
  convert "$1" -fill black +opaque '#FFC0C0' -fill white -opaque '#FFC0C0' \
    -define connected-components:verbose=true -connected-components 4 null: 2>/dev/null |
    awk '$2 ~ /^33x15\+/ && $NF == "srgb(255,255,255)" { split($2, g, "+"); print g[2], g[3]; exit }'
}
row_band() {  # row_band FILE X Y: the first row's description box, from the play count box at X Y
  region "$1" 377 25 $(($2 + 16)) $(($3 - 418))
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

# await_board FILE: screenshots into FILE until the board shows its row in the
# under-8-minutes band; sets AX AY (the play count box) and BAND.
await_board() {
  local anchor=""
  BAND=""
  for _ in $(seq 60); do
    import -window root "$1" 2>/dev/null || true
    anchor=$(pink_box "$1")
    if [ -n "$anchor" ]; then
      read -r AX AY <<<"$anchor"
      BAND=$(row_band "$1" "$AX" "$AY")
      [ "$(count "$BAND" green)" -gt 5000 ] && return 0
    fi
    sleep 0.5
  done
  [ -n "$anchor" ] || fail "no play count box on the screen"
  fail "the row is not in its under-8-minutes band before the alarm: $BAND"
}
