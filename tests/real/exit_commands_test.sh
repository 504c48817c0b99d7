#!/bin/bash
# The exit's two command lines in the real window, seen by strace:
# - without COMSPEC, "echo off" and "cls" start no process at all (vornak carries them out
#   itself) and the program ends with status 0;
# - with COMSPEC naming an interpreter, it is started for each line as "COMSPEC /C LINE",
#   as before.
#
# Usage: exit_commands_test.sh <vornak> <vornak-replay>
set -u

fail() {
  echo "FAIL: $*"
  exit 1
}

[[ $# -ge 1 && -x "$1" ]] || fail "usage: $0 <vornak> <vornak-replay>"
for tool in xdotool strace; do
  command -v "$tool" > /dev/null || fail "$tool is needed for this test (scripts/deps.sh)"
done
if ! strace -f -qq -e trace=execve -o /dev/null true 2> /dev/null; then
  echo "skipped: strace cannot trace here (ptrace refused)"
  exit 77
fi
vornak=$(realpath "$1")

# shellcheck source=own_x_server.sh
source "$(dirname "$0")/own_x_server.sh"
start_x_server
pid=
unset SDL_VIDEODRIVER

# exit_road NAME [VAR=VALUE | -u VAR ...]: vornak under strace, "x" typed at the main menu's
# prompt; every process it starts is in NAME.strace. Sets status.
exit_road() {
  local name=$1
  shift
  # LeakSanitizer cannot run under a tracer; the sanitizers' other checks still do. The
  # closing sequence and the end take seconds, not a minute.
  env "$@" SDL_AUDIODRIVER=dummy VORNAK_TRACE="$work/$name.trace" ASAN_OPTIONS=detect_leaks=0 \
    strace -f -qq -e trace=execve,execveat -e signal=none -o "$name.strace" \
    timeout -k 5 120 "$vornak" > "$name.out" 2>&1 &
  pid=$!
  local _
  for _ in $(seq 600); do
    grep -q "Enter Selection" "$name.trace" 2> /dev/null && break
    sleep 0.1
  done
  grep -q "Enter Selection" "$name.trace" 2> /dev/null || fail "$name: the main menu never came"
  local win
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
  [[ -n "$win" ]] || fail "$name: no window named Devor Vornak"
  xdotool windowfocus --sync "$win" && xdotool type x && xdotool key Return
  wait "$pid"
  status=$?
  pid=
  [[ $status -ne 124 ]] || fail "$name: vornak was still running two minutes on"
}

# The programs started, one line each, apart from the timeout and vornak itself.
started() {
  grep 'execve' "$1.strace" | grep -v -e 'resumed>' -e ' = -1 ' |
    grep -v -e "execve(\"$vornak\"" -e 'execve("[^"]*timeout"'
}

echo "--- without COMSPEC"
exit_road bare -u COMSPEC
[[ $status -eq 0 ]] || fail "without COMSPEC the status is $status: $(tail -3 bare.out)"
others=$(started bare)
[[ -z "$others" ]] || fail "without COMSPEC processes were started: $others"
grep -q "execve(\"$vornak\"" bare.strace || fail "strace did not see vornak start"
echo "ok: status 0, no process started"

echo "--- with COMSPEC"
exit_road named COMSPEC=/bin/true
[[ $status -eq 0 ]] || fail "with COMSPEC the status is $status: $(tail -3 named.out)"
for line in "echo off" cls; do
  started named | grep -qF "[\"/bin/true\", \"/C\", \"$line\"]" ||
    fail "with COMSPEC the interpreter was not started for \"$line\": $(started named)"
done
echo "ok: status 0, /bin/true /C \"echo off\" and /bin/true /C cls"
echo "exit commands test passed"
