#!/usr/bin/env bash
# vornak's session files in the real window, on an X server of its own:
# - --play <(...) (a pipe) is typed in the window: the script's "x" at the main menu ends
#   the program by its own exit, status 0;
# - --record /dev/full, and --record onto a full disk (a tmpfs of the test's own, where it
#   can mount one), say once on stderr that the recording cannot be written and why; the
#   program goes on (the played "x" reaches the main menu and ends it) and its status is 1;
# - --record FILE --play FILE is refused with one line and status 2, and FILE stays as it
#   was;
# - --record answ.dat, and vornak-replay's --transcript ./answ.dat, are refused with one line
#   and status 2 before anything runs, and the user's answ.dat stays byte for byte;
# - a VORNAK_TRACE onto /dev/full, or where no file can be made, is told once on stderr with
#   its cause; the program goes on (its recording has the played "x") and its status is 1.
# The refusals of files that cannot be played are tested without a window
# (tests/app/session_files_test.cpp): they come before any.
#
#   bash session_files_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak replay -- "$@"
scratch
x_server_start 1280x1024x24
unset SDL_VIDEODRIVER COMSPEC
export SDL_AUDIODRIVER=none
# Starting, the title, the exit's closing sequence: seconds, many more under a sanitizer.
limit=${SESSION_FILES_LIMIT:-120}

# What vornak said on stderr in $1, but for the line about the missing sound device.
said() {
  grep -v 'no usable sound device' "$1" || true
}

# run NAME ARGS...: vornak in the background with a trace of its waits; sets pids[NAME].
declare -A pids
run() {
  local name=$1
  shift
  VORNAK_TRACE=$work/$name.trace timeout -k 5 "$limit" "$vornak" "$@" \
    > "$work/$name.out" 2> "$work/$name.err" &
  pids[$name]=$!
}

# finish NAME: waits for it; sets status.
finish() {
  status=0
  wait "${pids[$1]}" || status=$?
  [[ $status -ne 124 && $status -ne 137 ]] || fail "$1: vornak was still running $limit s on"
}

# reached_menu NAME: the program went on to the main menu's prompt.
reached_menu() {
  grep -q "Enter Selection" "$work/$1.trace" 2> /dev/null ||
    fail "$1: the main menu never came: $(said "$work/$1.err")"
}

printf 'x\n' > keys.txt
cp keys.txt keys.orig

echo "--- the cases, side by side"
run pipe --play <(printf 'x\n')
run devfull --record /dev/full --play keys.txt
# A disk that is full: a tmpfs of a mount namespace of the test's own, filled up.
full_disk=yes
if unshare --mount --propagation private true 2> /dev/null; then
  mkdir -p full
  # shellcheck disable=SC2016 # the inner shell expands them
  VORNAK_TRACE=$work/disk.trace timeout -k 5 "$limit" unshare --mount --propagation private \
    bash -c 'mount -t tmpfs -o size=64k tmpfs full || exit 77
             dd if=/dev/zero of=full/filler bs=4k 2> /dev/null
             exec "$0" --record full/session.keys --play keys.txt' "$vornak" \
    > disk.out 2> disk.err &
  pids[disk]=$!
else
  full_disk=
fi

# A trace that cannot be written: run by hand, since run() gives each its own trace.
for trace in /dev/full missing/trace.txt; do
  name=trace-${trace//\//-}
  VORNAK_TRACE=$trace timeout -k 5 "$limit" "$vornak" --record "$work/$name.keys" --play keys.txt \
    > "$work/$name.out" 2> "$work/$name.err" &
  pids[$name]=$!
done

echo "--- the same file to record and to play"
status=0
timeout "$limit" "$vornak" --record ./keys.txt --play keys.txt > same.out 2> same.err || status=$?
[[ $status -eq 2 ]] || fail "--record F --play F: status $status, $(said same.err)"
[[ "$(said same.err)" == "vornak: the recording './keys.txt' would write over the key script played" ]] ||
  fail "--record F --play F said: $(said same.err)"
cmp keys.txt keys.orig || fail "--record F --play F wrote over the script: $(od -c keys.txt | head -3)"
echo "ok: refused, status 2, the script as it was"

echo "--- a record over the answers file"
mkdir answers
printf 'Yes\r\nNo\r\n"Ask again, later"\r\nNever\r\nSoon\r\nYes\r\nNo\r\nPerhaps\r\nToday\r\nTomorrow\r\nNot now\r\nMaybe\r\n' \
  > answers/answ.dat
cp answers/answ.dat answers.orig
status=0
(cd answers && timeout "$limit" "$vornak" --record answ.dat) > answers.out 2> answers.err || status=$?
[[ $status -eq 2 ]] || fail "--record answ.dat: status $status, $(said answers.err)"
[[ "$(said answers.err)" == "vornak: the recording 'answ.dat' would write over the answers file 'answ.dat'" ]] ||
  fail "--record answ.dat said: $(said answers.err)"
cmp answers/answ.dat answers.orig || fail "--record answ.dat wrote over the answers: $(od -c answers/answ.dat | head -3)"
status=0
(cd answers && timeout "$limit" "$replay" --keys ../keys.txt --transcript ./answ.dat) \
  > answers.out 2> answers.err || status=$?
[[ $status -eq 2 ]] || fail "vornak-replay --transcript ./answ.dat: status $status, $(cat answers.err)"
[[ "$(cat answers.err)" == "vornak-replay: the transcript ./answ.dat would write over the answers file answ.dat" ]] ||
  fail "vornak-replay --transcript ./answ.dat said: $(cat answers.err)"
cmp answers/answ.dat answers.orig ||
  fail "vornak-replay --transcript ./answ.dat wrote over the answers: $(od -c answers/answ.dat | head -3)"
[[ "$(ls answers)" == answ.dat ]] || fail "the refusals left files: $(ls answers)"
echo "ok: both refused, status 2, answ.dat as it was"

echo "--- a pipe to play"
finish pipe
reached_menu pipe
[[ $status -eq 0 ]] || fail "--play <(...): status $status, $(said pipe.err)"
[[ -z "$(said pipe.err)" ]] || fail "--play <(...) said: $(said pipe.err)"
echo "ok: the piped x ended the program at the main menu, status 0"

echo "--- a recording onto /dev/full"
finish devfull
reached_menu devfull
[[ $status -eq 1 ]] || fail "--record /dev/full: status $status, $(said devfull.err)"
[[ "$(said devfull.err)" == "vornak: cannot write the recording '/dev/full': No space left on device" ]] ||
  fail "--record /dev/full said: $(said devfull.err)"
echo "ok: one line, the program went on to its exit, status 1"

echo "--- a trace that cannot be written"
for trace in /dev/full missing/trace.txt; do
  name=trace-${trace//\//-}
  finish "$name"
  grep -qx x "$work/$name.keys" 2> /dev/null ||
    fail "VORNAK_TRACE=$trace: the played x never reached the main menu: $(said "$work/$name.err")"
  [[ $status -eq 1 ]] || fail "VORNAK_TRACE=$trace: status $status, $(said "$work/$name.err")"
  cause="No space left on device"
  [[ $trace == /dev/full ]] || cause="No such file or directory"
  [[ "$(said "$work/$name.err")" == "vornak: cannot write the trace '$trace': $cause" ]] ||
    fail "VORNAK_TRACE=$trace said: $(said "$work/$name.err")"
  echo "ok: VORNAK_TRACE=$trace: one line, the program went on to its exit, status 1"
done

echo "--- a recording onto a full disk"
if [[ -n "$full_disk" ]]; then
  finish disk
  if [[ $status -eq 77 ]]; then
    full_disk=
  else
    reached_menu disk
    [[ $status -eq 1 ]] || fail "a full disk: status $status, $(said disk.err)"
    [[ "$(said disk.err)" == "vornak: cannot write the recording 'full/session.keys': No space left on device" ]] ||
      fail "a full disk said: $(said disk.err)"
    echo "ok: one line, the program went on to its exit, status 1"
  fi
fi
[[ -n "$full_disk" ]] || echo "not run: no tmpfs can be mounted here"
echo "session files test passed"
