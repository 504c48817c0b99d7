# shellcheck shell=bash
# An X server of the test's own, so that real-window tests run side by side; sourced, not
# run. Xvfb picks a free display itself and names it on a file descriptor (-displayfd).
#
#   own_x_server WxH [openbox]   starts one (and openbox on it, when asked) and exports
#                                DISPLAY; both stop when stop_x_servers runs
#   stop_x_servers               for the test's EXIT trap

own_x_server_pids=()

stop_x_servers() {
  local p
  for p in "${own_x_server_pids[@]}"; do kill "$p" 2> /dev/null; done
  own_x_server_pids=()
}

own_x_server() {
  local size=$1 manager=${2:-} named
  named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$named" > /dev/null 2>&1 &
  own_x_server_pids+=($!)
  for _ in $(seq 200); do
    [[ -s "$named" ]] && break
    sleep 0.05
  done
  if [[ ! -s "$named" ]]; then
    rm -f "$named"
    echo "own_x_server: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' < "$named")"
  rm -f "$named"
  if [[ "$manager" == openbox ]]; then
    openbox > /dev/null 2>&1 &
    own_x_server_pids+=($!)
    # Up once it names itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
      sleep 0.05
    done
    echo "own_x_server: openbox did not start" >&2
    return 1
  fi
}
