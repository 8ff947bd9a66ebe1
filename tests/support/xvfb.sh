# shellcheck shell=bash
# Sourced by the script tests: a private X server for the real program.
# start_xvfb WORK starts Xvfb on a display it picks itself, sets XPID (for
# the caller's clean-up) and DISPLAY, and returns once the server answers.

start_xvfb() {
  exec 3>"$1/display"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  # shellcheck disable=SC2034
  XPID=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$1/display")"
  export DISPLAY
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
}
