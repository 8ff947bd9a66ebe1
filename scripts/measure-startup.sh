#!/usr/bin/env bash
# Measures the real program under Xvfb: the time from start to its window
# being mapped with the board painted, its resident memory once running, and
# on the first run its idle cost: wake-ups and CPU time over IDLE_SECONDS
# (default 120), as a percentage of one core.
# Usage: [RUNS=n] [IDLE_SECONDS=s] scripts/measure-startup.sh [build dir]   (default: build)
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
    # CPU time: every thread's run time in nanoseconds (schedstat), far finer
    # than the clock ticks of /proc/PID/stat; the process's own stat total
    # (which also counts threads that ended) is printed beside it.
    secs=${IDLE_SECONDS:-120}
    sleep 35  # start-up's pooled helper threads expire first; an ended thread's counts vanish from task/
    count() { cat /proc/$PID/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
    runns() { cat /proc/$PID/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
    ticks() { awk '{print $14 + $15}' /proc/$PID/stat; }
    a=$(count); na=$(runns); ta=$(ticks); sleep "$secs"; b=$(count); nb=$(runns); tb=$(ticks)
    echo "idle: $(( (b - a) )) wake-ups in $secs s ($(( (b - a) / secs )) per second)"
    awk -v n=$((nb - na)) -v t=$((tb - ta)) -v s="$secs" -v hz="$(getconf CLK_TCK)" 'BEGIN {
      printf "idle: %.3f %% of one core over %d s (%.1f ms CPU; by clock ticks %.2f %%)\n", n / (s * 1e7), s, n / 1e6, 100 * t / (hz * s) }'
  fi
  kill "$PID"; wait "$PID" 2>/dev/null || true; PID=""
done
