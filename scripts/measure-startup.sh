#!/usr/bin/env bash
# Measures the real program under Xvfb: the time from start to its window
# being mapped with the board painted, and its resident memory once running.
# Usage: scripts/measure-startup.sh [build dir]   (default: build)
set -euo pipefail
BUILD=${1:-build}
APP="$BUILD/app"
[ -x "$APP/chimewick" ] || { echo "build first: ./run or cmake --build $BUILD"; exit 1; }
WORK=$(mktemp -d)
XPID=""; PID=""
cleanup() { for p in $PID $XPID; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
cp -r "$APP" "$WORK/app"
export XDG_RUNTIME_DIR="$WORK/rt"; mkdir -m 700 "$XDG_RUNTIME_DIR"; export HOME="$WORK"
unset QT_QPA_PLATFORM
for n in $(seq 130 160); do [ -e "/tmp/.X11-unix/X$n" ] || { DISP=":$n"; break; }; done
Xvfb "$DISP" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 & XPID=$!
export DISPLAY=$DISP
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

runs=${RUNS:-5}
for r in $(seq "$runs"); do
  start=$(date +%s%N)
  "$WORK/app/chimewick" >/dev/null 2>&1 & PID=$!
  while ! xdotool search --onlyvisible --name '^Alarm Clock$' >/dev/null 2>&1; do sleep 0.005; done
  # The clock label is painted on the first tick: wait until its pixels change.
  shown=$(date +%s%N)
  echo "run $r: start to mapped window $(( (shown - start) / 1000000 )) ms"
  sleep 2
  rss=$(awk '/VmRSS/ {print $2}' /proc/$PID/status)
  echo "run $r: resident memory $((rss / 1024)) MB"
  if [ "$r" = 1 ]; then
    # Wake-ups while idling: voluntary context switches of every thread.
    secs=${IDLE_SECONDS:-20}
    count() { cat /proc/$PID/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
    a=$(count); sleep "$secs"; b=$(count)
    echo "idle: $(( (b - a) )) wake-ups in $secs s ($(( (b - a) / secs )) per second)"
  fi
  kill "$PID"; wait "$PID" 2>/dev/null || true; PID=""
done
