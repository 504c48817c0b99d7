#!/bin/bash
# The exit's two command lines in the real window, seen by strace:
# - without COMSPEC, "echo off" and "cls" start no process at all (vornak carries them out
#   itself) and the program ends with status 0;
# - with COMSPEC naming an interpreter, it is started for each line as "COMSPEC /C LINE",
#   as before.
#
# Usage: exit_commands_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak -- "$@"
needs xdotool strace
if ! strace -f -qq -e trace=execve -o /dev/null true 2> /dev/null; then
  echo "skipped: strace cannot trace here (ptrace refused)"
  exit 77
fi
scratch
x_server_start 1280x1024x24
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
  # (Keys that do not arrive show as the timeout's status.)
  xdotool windowfocus --sync "$win" && xdotool type x && xdotool key Return || true
  status=0
  wait "$pid" || status=$?
  pid=
  [[ $status -ne 124 ]] || fail "$name: vornak was still running two minutes on"
}

# The programs started, one line each, apart from the timeout and vornak itself (none: no
# line, and status 0).
started() {
  grep 'execve' "$1.strace" | grep -v -e 'resumed>' -e ' = -1 ' |
    grep -v -e "execve(\"$vornak\"" -e 'execve("[^"]*timeout"' || [[ $? -eq 1 ]]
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
  grep -qF "[\"/bin/true\", \"/C\", \"$line\"]" <<< "$(started named)" ||
    fail "with COMSPEC the interpreter was not started for \"$line\": $(started named)"
done
echo "ok: status 0, /bin/true /C \"echo off\" and /bin/true /C cls"
echo "exit commands test passed"
