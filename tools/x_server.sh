# shellcheck shell=bash
# A virtual X server of the calling script's own, for the real-window tests and the window
# bench; sourced, not run. Several scripts can each start one at the same time.
#
#   x_server_start WIDTHxHEIGHTxDEPTH [XVFB_OPTION]...
#     starts Xvfb on a display number the server takes for itself (-displayfd: no race
#     with servers starting beside it), with an authorization cookie of its own, and
#     exports DISPLAY and XAUTHORITY for it. Call it from the script's own shell, not from
#     a subshell: the server is told to end when the process that started it goes.
#   at_exit COMMAND
#     runs COMMAND (a string for eval) when the script ends, however it ends.
#
# Sourcing it sets the EXIT, HUP, INT and TERM traps of the shell that sources it (a
# subshell will do). When the script ends, the
# commands given to at_exit run (last given first), then every process the script started
# that is still there is killed, then the server is stopped; a program on that display that
# got away from the script ends with it, since an X client ends when its server goes.
# If the script is killed outright (SIGKILL), the server still gets SIGTERM as its parent
# goes, and takes its clients with it.

x_server_cleanups=()
x_server_pid=
x_server_dir=
x_server_shell=$BASHPID  # the shell that sourced this file, whose traps these are

at_exit() {
  x_server_cleanups+=("$1")
}

# The processes started by process $1 and by those, but for the ones named after it.
x_server_descendants() {
  local parent=$1 child
  shift
  for child in $(pgrep -P "$parent"); do
    [[ " $* " == *" $child "* ]] && continue
    echo "$child"
    x_server_descendants "$child" "$@"
  done
}

x_server_end() {
  local status=$? i
  trap - EXIT HUP INT TERM
  set +e  # whatever fails here, all of it runs and the script keeps its status
  for ((i = ${#x_server_cleanups[@]} - 1; i >= 0; i--)); do eval "${x_server_cleanups[i]}"; done
  local left
  # (The command substitution's own shell is one of them; the server goes last.)
  left=$(x_server_descendants "$x_server_shell" "$BASHPID" "$x_server_pid")
  disown -a  # (no word from the shell about the jobs killed here)
  # shellcheck disable=SC2086
  [[ -z "$left" ]] || kill -KILL $left 2> /dev/null
  if [[ -n "$x_server_pid" ]] && kill -TERM "$x_server_pid" 2> /dev/null; then
    for ((i = 0; i < 100; i++)); do
      kill -0 "$x_server_pid" 2> /dev/null || break
      sleep 0.05
    done
    kill -KILL "$x_server_pid" 2> /dev/null
  fi
  [[ -z "$x_server_dir" ]] || rm -rf "$x_server_dir"
  exit "$status"
}
trap x_server_end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

x_server_start() {
  local screen=$1 tool
  shift
  for tool in Xvfb xauth mcookie setpriv pgrep; do
    command -v "$tool" > /dev/null || {
      echo "FAIL: $tool is needed for a virtual X server (scripts/deps.sh)" >&2
      exit 1
    }
  done
  x_server_dir=$(mktemp -d)
  local cookie display
  cookie=$(mcookie)
  # The server takes every cookie of its file, whatever display the entry names.
  xauth -q -f "$x_server_dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2> /dev/null
  mkfifo "$x_server_dir/display"
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -auth "$x_server_dir/auth" -nolisten tcp \
    -screen 0 "$screen" "$@" 3> "$x_server_dir/display" > "$x_server_dir/log" 2>&1 < /dev/null &
  x_server_pid=$!
  # Not a job of the script's, so that a plain `wait` there waits for its own jobs only.
  disown "$x_server_pid"
  # The server writes its display number once it takes connections, or ends without one.
  read -r -t 30 display < "$x_server_dir/display" || display=
  if [[ -z "$display" ]]; then
    echo "FAIL: Xvfb did not start: $(tail -n 5 "$x_server_dir/log")" >&2
    exit 1
  fi
  xauth -q -f "$x_server_dir/auth" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"
  export DISPLAY=":$display" XAUTHORITY="$x_server_dir/auth"
}
