# shellcheck shell=bash
# Sourced by the real-window tests that run side by side: a scratch folder, the current one,
# and `start_x_server`, which starts an X server of the test's own on the first free display
# and sets DISPLAY. Both go when the test ends, however it ends. Needs `fail` defined.

work=$(mktemp -d)
xserver=
cleanup() {
  [[ -n "$xserver" ]] && kill "$xserver" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

start_x_server() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display.txt" \
    2> "$work/xvfb.err" &
  xserver=$!
  for _ in $(seq 100); do
    [[ -s "$work/display.txt" ]] && break
    sleep 0.05
  done
  [[ -s "$work/display.txt" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  export DISPLAY=":$(cat "$work/display.txt")"
  # Taking connections before anything else connects.
  for _ in $(seq 100); do
    xdpyinfo > /dev/null 2>&1 && return
    sleep 0.05
  done
  fail "the X server on $DISPLAY takes no connections: $(cat "$work/xvfb.err")"
}
