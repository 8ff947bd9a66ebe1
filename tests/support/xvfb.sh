# shellcheck shell=bash
# Sourced by the script tests: a private X server for the real program.
# start_xvfb WORK starts Xvfb on a display it picks itself, sets XPID (for
# the caller's clean-up) and DISPLAY, and returns once the server answers.
# The server never resets: by default Xvfb resets whenever its last client
# disconnects, and a client that connects during the reset is dropped
# ("could not connect to display"), which the scripts' polling with one
# short-lived client after another would run into.

start_xvfb() {
  exec 3>"$1/display"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >"$1/xvfb.log" 2>&1 &
  # shellcheck disable=SC2034
  XPID=$!
  exec 3>&-
  # Up to 30 s each for the display number and for the first answer: a busy
  # machine is slow, not broken.
  for _ in $(seq 300); do [ -s "$1/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$1/display")"
  export DISPLAY
  for _ in $(seq 300); do
    xwininfo -root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not answer on display '$DISPLAY'"
  cat "$1/xvfb.log"
  return 1
}
