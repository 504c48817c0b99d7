# shellcheck shell=bash
# A virtual X server of the calling script's own, for the real-window tests and the window
# bench; sourced, not run, so it takes its strictness (set -euo pipefail) from the script
# that sources it. Several scripts can each start one at the same time.
#
#   x_server_start WIDTHxHEIGHTxDEPTH [XVFB_OPTION]...
#     starts Xvfb on a display number the server takes for itself (-displayfd: no race
#     with servers starting beside it), with an authorization cookie of its own, and
#     exports DISPLAY and XAUTHORITY for it. Call it from the script's own shell, not from
#     a subshell: the server is told to end when the process that started it goes. A
#     script may start several, one after another; DISPLAY names the latest.
#   x_window_manager
#     starts openbox on DISPLAY and waits until it manages the screen.
#   x_servers_stop
#     stops every server started so far (their clients end with them).
#   x_server_pids
#     the servers' pids, in the order they started.
#   at_exit COMMAND
#     runs COMMAND (a string for eval) when the script ends, however it ends.
#
# Sourcing it gives the script a HOME (and XDG_CONFIG_HOME, XDG_PICTURES_DIR) of its own,
# and sets the EXIT, HUP, INT and TERM traps of the shell that sources it (a subshell will
# do). When the script ends, the
# commands given to at_exit run (last given first), then every process the script started
# that is still there is killed, then the server is stopped; a program on that display that
# got away from the script ends with it, since an X client ends when its server goes.
# If the script is killed outright (SIGKILL), the server still gets SIGTERM as its parent
# goes, and takes its clients with it.
#
# Each server runs under a keeper (x_server_keeper.sh) that notes when and how it ended.
# When the script fails, and when a server ends before the script stops it, the script's
# stderr says what became of each server (running, or ended with which status or signal,
# and whether the script had told it to stop) and shows the end of its log, which holds
# every client that connected or was turned away (-audit 4).

x_server_cleanups=()
x_server_pids=()     # the servers
x_server_keepers=()  # the keeper of each (x_server_keeper.sh)
x_server_dirs=()     # the folder of each: cookie, log, pid, how it ended
x_server_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A home of the script's own, so that vornak neither reads nor writes the settings and the
# screenshots of whoever runs the tests, nor those of the tests running beside it.
x_server_home=$(mktemp -d)
export HOME=$x_server_home XDG_CONFIG_HOME=$x_server_home/.config
export XDG_PICTURES_DIR=$x_server_home/Pictures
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

# What became of the server of folder $1, and the last lines of its log, on stderr: for a
# failing script, and for a server that ended before the script stopped it. Said once.
x_server_report() {
  local dir=$1 name pid ended how
  [[ -f "$dir/reported" ]] && return 0
  touch "$dir/reported"
  name=$(cat "$dir/name" 2> /dev/null || echo '(no display yet)')
  pid=$(cat "$dir/pid" 2> /dev/null || echo unknown)
  if [[ -f "$dir/ended" ]]; then
    read -r ended how < "$dir/ended"
    if ((how > 128)); then
      how="status $how (signal $(kill -l $((how - 128)) 2> /dev/null || echo $((how - 128))))"
    elif ((how == 0)); then
      how="status 0 (as after SIGTERM, SIGINT or -terminate)"
    else
      how="status $how"
    fi
    if [[ -f "$dir/stopped" ]]; then
      how+=", told to stop at $(cat "$dir/stopped")"
    else
      how+=", not stopped by this script"
    fi
    how="ended at $ended with $how"
  else
    how="still running at $(date +%T.%3N)"
  fi
  {
    echo "--- X server $name (Xvfb pid $pid): $how; the last lines of its log:"
    tail -n 40 "$dir/log" 2> /dev/null || true
    echo "--- (the end of the log of X server $name)"
  } >&2
}

x_servers_stop() {
  local n i dir keeper pid
  for n in "${!x_server_dirs[@]}"; do
    dir=${x_server_dirs[n]} keeper=${x_server_keepers[n]}
    pid=$(cat "$dir/pid" 2> /dev/null || true)
    if [[ -f "$dir/ended" ]]; then
      x_server_report "$dir"
    else
      date +%T.%3N > "$dir/stopped"
    fi
    if [[ -n "$pid" ]]; then kill -TERM "$pid" 2> /dev/null || true; fi
    for ((i = 0; i < 100; i++)); do
      kill -0 "$keeper" 2> /dev/null || break
      sleep 0.05
    done
    if kill -0 "$keeper" 2> /dev/null; then  # (gone after the TERM, as a rule)
      if [[ -n "$pid" ]]; then kill -KILL "$pid" 2> /dev/null || true; fi
      kill -KILL "$keeper" 2> /dev/null || true
    fi
    rm -rf "$dir"
  done
  x_server_pids=()
  x_server_keepers=()
  x_server_dirs=()
}

x_server_end() {
  local status=$? i dir
  trap - EXIT HUP INT TERM
  set +e  # whatever fails here, all of it runs and the script keeps its status
  if ((status != 0)); then
    for dir in "${x_server_dirs[@]}"; do x_server_report "$dir"; done
  fi
  for ((i = ${#x_server_cleanups[@]} - 1; i >= 0; i--)); do eval "${x_server_cleanups[i]}"; done
  local left
  # (The command substitution's own shell is one of them; the servers go last.)
  left=$(x_server_descendants "$x_server_shell" "$BASHPID" "${x_server_keepers[@]}")
  disown -a  # (no word from the shell about the jobs killed here)
  # shellcheck disable=SC2086
  [[ -z "$left" ]] || kill -KILL $left 2> /dev/null
  x_servers_stop
  rm -rf "$x_server_home"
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
  local dir cookie display
  dir=$(mktemp -d)
  x_server_dirs+=("$dir")
  cookie=$(mcookie)
  # The server takes every cookie of its file, whatever display the entry names.
  xauth -q -f "$dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2> /dev/null
  mkfifo "$dir/display"
  # The server under a keeper of its own, which notes how it ended; each goes with its parent,
  # and neither holds the script's output open. -audit 4 logs every client that connects or
  # is turned away, for the report of a failure.
  setpriv --pdeathsig TERM bash "$x_server_support/x_server_keeper.sh" "$dir" Xvfb \
    -displayfd 3 -auth "$dir/auth" -nolisten tcp -audit 4 -screen 0 "$screen" "$@" < /dev/null > /dev/null 2>&1 &
  x_server_keepers+=($!)
  # Not a job of the script's, so that a plain `wait` there waits for its own jobs only.
  disown "$!"
  # The server writes its display number once it takes connections, or ends without one.
  read -r -t 30 display < "$dir/display" || display=
  if [[ -z "$display" ]]; then
    echo "FAIL: Xvfb did not start (its log follows)" >&2
    exit 1
  fi
  local i=0
  while [[ ! -s "$dir/pid" ]] && ((i++ < 3000)); do sleep 0.01; done  # (there, as a rule)
  x_server_pids+=("$(cat "$dir/pid")")
  echo ":$display" > "$dir/name"
  xauth -q -f "$dir/auth" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"
  export DISPLAY=":$display" XAUTHORITY="$dir/auth"
}

x_window_manager() {
  command -v openbox > /dev/null || {
    echo "FAIL: openbox is needed for a managed X server (scripts/deps.sh)" >&2
    exit 1
  }
  openbox > /dev/null 2>&1 &
  # Up once it names itself on the root window.
  local i
  for ((i = 0; i < 200; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "FAIL: openbox did not start on $DISPLAY" >&2
  exit 1
}
