#!/usr/bin/env bash
# The real-window tests' own X server (support/x_server.sh), as a test script uses it:
# - a script that fails says what became of each of its servers: one killed from outside
#   "ended ... status 137 (signal KILL), not stopped by this script", one still serving
#   "still running", each with the end of its log, which names the clients it served;
# - a server that ends before its script stops it is reported even when the script passes,
#   and a script whose servers all lived says nothing of them;
# - whatever way the script ends, no server, keeper or folder of its is left.
#
#   bash x_server_test.sh <vornak> <vornak-replay>   (the programs are not needed)
# shellcheck disable=SC2016  # (each script's body is its own to expand)
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
needs Xvfb xdpyinfo
scratch

# run NAME BODY: BODY (after the preamble; in single quotes, expanded by that script) as a test script of its own; its output in NAME.out,
# its status in NAME.status, the pids of its servers and keepers and its folders in NAME.left.
run() {
  cat > "$1.sh" << EOF
set -euo pipefail
source "$support/preamble.sh"
trap 'status=\$? && set +e
      echo "\${x_server_pids[*]} \${x_server_keepers[*]}" > "$work/$1.left"
      echo "\${x_server_dirs[*]}" >> "$work/$1.left"
      (exit \$status); x_server_end' EXIT
$2
EOF
  local status=0
  bash "$1.sh" > "$1.out" 2>&1 || status=$?
  echo "$status" > "$1.status"
}

# nothing_left NAME: none of NAME's servers, keepers or folders is there any more.
nothing_left() {
  local pid dir
  for pid in $(head -1 "$1.left"); do
    ! kill -0 "$pid" 2> /dev/null || fail "$1: process $pid is still there"
  done
  for dir in $(tail -1 "$1.left"); do
    [[ ! -e "$dir" ]] || fail "$1: $dir is still there"
  done
}

echo "--- a failing script, one server killed from outside, one still serving"
run failing '
x_server_start 640x480x24
xdpyinfo > /dev/null
first=$DISPLAY
kill -KILL "${x_server_pids[0]}"
x_server_start 640x480x24
xdpyinfo > /dev/null
fail "as planned"'
[[ $(cat failing.status) == 1 ]] || fail "the failing script ended with status $(cat failing.status)"
grep -Eq '^--- X server :[0-9]+ \(Xvfb pid [0-9]+\): ended at [0-9:.]+ with status 137 \(signal KILL\), not stopped by this script' failing.out ||
  fail "no word of the killed server: $(cat failing.out)"
grep -Eq '^--- X server :[0-9]+ \(Xvfb pid [0-9]+\): still running' failing.out ||
  fail "no word of the running server: $(cat failing.out)"
[[ $(grep -c 'client 1 connected from local host' failing.out) -eq 2 ]] ||
  fail "the logs do not name the clients: $(cat failing.out)"
nothing_left failing
echo "ok: $(grep -c '^--- X server' failing.out) servers reported, with their logs"

echo "--- a passing script whose server went before its time"
run early_end '
x_server_start 640x480x24
kill -TERM "${x_server_pids[0]}"
while [[ ! -f "${x_server_dirs[0]}/ended" ]]; do sleep 0.05; done'
[[ $(cat early_end.status) == 0 ]] || fail "the passing script ended with status $(cat early_end.status)"
grep -Eq '^--- X server :[0-9]+ .*: ended at .* with status 0 \(as after SIGTERM, SIGINT or -terminate\), not stopped by this script' early_end.out ||
  fail "no word of the server that went: $(cat early_end.out)"
[[ $(grep -c '^--- X server' early_end.out) -eq 1 ]] || fail "not said once: $(cat early_end.out)"
nothing_left early_end
echo "ok: reported once"

echo "--- a passing script, its servers stopped in turn and at the end"
run passing '
x_server_start 640x480x24
xdpyinfo > /dev/null
x_servers_stop
x_server_start 640x480x24
xdpyinfo > /dev/null'
[[ $(cat passing.status) == 0 ]] || fail "the passing script ended with status $(cat passing.status)"
[[ ! -s passing.out ]] || fail "the passing script said: $(cat passing.out)"
nothing_left passing
echo "ok: nothing said, nothing left"
echo "X server test passed"
