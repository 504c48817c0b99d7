#!/bin/bash
# vornak itself meeting faults from outside, each run on a virtual X server of its own:
# - no sound device (SDL_AUDIODRIVER=nonexistent, dummy, or the default on a machine
#   without a sound card): it runs, says so in at most one stderr line, the title takes the
#   time the simulated host gives it, and the prompt burns no CPU;
# - SIGTERM and SIGINT during the title's jingle, its four-second pause, the main menu's
#   backdrop, at the menu's prompt and during the closing tune; the window closed as a
#   window manager closes it, during the jingle and at the prompt: each ends it with
#   status 0, nothing of its session left running, and a note that was sounding cut off;
# - the window destroyed under it: it ends at once, not by a signal;
# - SIGTERM while the exit's command line runs: it ends within seconds, status 0, and the
#   command interpreter does not outlive it.
# (No display at all is window_test.sh's.)
#
# Usage: faults_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak replay -- "$@"
tools=$support
needs xdotool xwininfo xwd convert setsid pgrep flock "${CXX:-c++}" PIL
# Room for sixteen windows of 960 x 720 side by side: an X server without a window
# manager or compositor shows a covered window's pixels as those of the one on top.
x_server_start 3840x2880x24
scratch
# Every session started here, whatever is left of it (before the folder goes).
at_exit 'if [[ -f "$work/sessions" ]]; then
    while read -r session; do kill -KILL -- "-$session" 2> /dev/null; done < "$work/sessions"
  fi'
export VORNAK_TOOLS=$tools
unset SDL_VIDEODRIVER
mkdir results

"${CXX:-c++}" -std=c++20 -O2 -o audio_decode "$here/audio_decode.cpp" || fail "cannot build audio_decode"

# Watching and closing windows.
cat > watch.py << 'EOF'
import os, sys, time
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.environ['VORNAK_TOOLS'])
from PIL import ImageChops
from proof_picture import DumpFailed, dump_window
from x_close_window import close

def shot(win):
    return dump_window(win).image

def changed_box(a, b):
    return ImageChops.difference(a, b).getbbox()

command, win = sys.argv[1], sys.argv[2]
try:
    if command == 'close':
        close(win)
        sys.exit(0)
    deadline = time.time() + float(sys.argv[3])
    if command == 'changed':  # changed WIN SECONDS: until the picture changes
        first = shot(win)
        while time.time() < deadline:
            time.sleep(0.05)
            if changed_box(first, shot(win)):
                sys.exit(0)
except DumpFailed as failed:
    sys.exit('watch.py: no picture of window %s: %s' % (win, failed))
sys.exit(1)
EOF

# The recording so far: "TONES LAST_KIND LAST_TICKS" (LAST_KIND tone, silence or none).
audio_state() {
  [[ -s "$1" ]] || { echo "0 none 0"; return; }
  ./audio_decode "$1" 48000 | awk '$1 == "tone" { n++ } { kind = $1; ticks = $3 }
    END { printf "%d %s %d\n", n, (kind == "" ? "none" : kind), ticks }'
}

# Waits up to $2 seconds until the recording $1 satisfies the awk condition $3 on
# "TONES LAST_KIND LAST_TICKS" ($1, $2, $3 in it).
await_audio() {
  local end=$((SECONDS + $2))
  while ((SECONDS < end)); do
    audio_state "$1" | awk "{ exit !($3) }" && return 0
    sleep 0.05
  done
  return 1
}

# launch NAME [VAR=VALUE...]: vornak in a session of its own with the default signal
# dispositions (a background job would otherwise ignore SIGINT), its window moved to place
# $slot (0 to 15) of the screen, writing its trace to NAME.trace. Sets pid and win.
launch() {
  local name=$1
  shift
  # Each window at its final size from the start, so that none covers another on its way.
  env --default-signal=INT,TERM "$@" VORNAK_TRACE="$work/$name.trace" \
    setsid "$vornak" --window 664x504 > "$name.out" 2> "$name.err" < /dev/null &
  pid=$!
  echo "$pid" >> sessions
  win=$(timeout 20 xdotool search --sync --pid "$pid" 2> /dev/null | head -1)
  [[ -n "$win" ]] || { echo "FAIL: $name: no window" >> "results/$name"; return 1; }
  # One multiple of 640 x 480 with its band, whatever this large screen would give it.
  xdotool windowsize --sync "$win" 664 504
  xdotool windowmove --sync "$win" $((${slot:-0} % 4 * 960)) $((${slot:-0} / 4 * 720))
}

# await_prompt NAME SECONDS: until the program waits at its first prompt, as its own trace
# tells. (The picture cannot tell it: the cursor blinks in the foreground colour, and where
# one of the backdrop's white discs lies under it, its blink changes no pixel.)
await_prompt() {
  local end=$((SECONDS + $2))
  until [[ -s "$work/$1.trace" ]] || ((SECONDS >= end)); do sleep 0.02; done
  [[ -s "$work/$1.trace" ]]
}

# start NAME [VAR=VALUE...]: launch, recording the sound in NAME.raw.
start() {
  launch "$@" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw"
}

# finish NAME HOW SECONDS: waits up to SECONDS for vornak to end after HOW; records the
# status and whether anything of its session is left. Sets status.
finish() {
  local name=$1 how=$2
  if ! await_end "$pid" "$3"; then
    echo "FAIL: $name: still running $3 s after $how" >> "results/$name"
    kill -KILL -- "-$pid" 2> /dev/null
    status=
    return 1
  fi
  # What it stopped may take a moment to go; zombies waiting for init to reap them are gone.
  local left tries=30
  while :; do
    left=$(ps -o pid=,stat= -s "$pid" 2> /dev/null | awk '$2 !~ /^Z/ { printf "%s ", $1 }')
    [[ -z "$left" ]] || ((--tries <= 0)) && break
    sleep 0.1
  done
  [[ -z "$left" ]] || echo "FAIL: $name: processes of its session left after $how: $left" >> "results/$name"
}

pass() { echo "ok: $1: $2" >> "results/$1"; }
check() { # check NAME CONDITION-TEXT TEST...
  local name=$1 what=$2
  shift 2
  if "$@"; then pass "$name" "$what"; else echo "FAIL: $name: $what" >> "results/$name"; fi
}

# Types a reply into a window; one typist at a time, since typing goes to the focus.
type_into() {
  flock typing.lock -c "xdotool windowfocus --sync $1 && xdotool type --delay 60 '$2' && xdotool key Return"
}

# The moment of the main menu's prompt, on virtual time: where the title ends.
printf 'q\n' > keys.txt
"$replay" --keys keys.txt --transcript transcript.txt > /dev/null || fail "vornak-replay failed"
prompt_ms=$(awk 'NR == 1 { printf "%d", $1 * 2048 * 1000 / 1193180 }' transcript.txt)
[[ -n "$prompt_ms" ]] || fail "no prompt in the replay's transcript"

# --- no sound device: runs, one line at most, the same timing -----------------------------
silent() { # silent NAME DRIVER
  local name=$1 t0 t1
  t0=$(date +%s%N)
  launch "$name" SDL_AUDIODRIVER="$2" || return
  if await_prompt "$name" 30; then
    t1=$(date +%s%N)
    local ms=$(((t1 - t0) / 1000000))
    # From the start to the prompt: the title's time, give or take how long the window
    # took to come.
    check "$name" "the main menu's prompt after $ms ms (virtual time: $prompt_ms ms)" \
      test $ms -ge $((prompt_ms - 500)) -a $ms -le $((prompt_ms + 3500))
  else
    echo "FAIL: $name: the main menu's prompt never came" >> "results/$name"
  fi
  # Waiting at the prompt without sound costs next to nothing; a spinning loop would show
  # as most of a core.
  local idle
  idle=$(cpu_ms "$pid" 3)
  check "$name" "$idle ms of CPU in 3 s at the prompt" test "$idle" -lt 1000
  type_into "$win" q
  finish "$name" "an unrecognised choice" 10 && check "$name" "status $status" test "$status" = 0
  check "$name" "stderr holds $(wc -l < "$name.err") lines: $(head -c 300 "$name.err")" \
    test "$(wc -l < "$name.err")" -le 1
}

# --- signals and closing ---------------------------------------------------------------
# Each ends the program; then the status must be 0 and, where a note was sounding, the
# recording must end inside that note.
ended_cleanly() { # ended_cleanly NAME HOW
  finish "$1" "$2" 10 || return
  check "$1" "status $status after $2" test "$status" = 0
  return 0
}

note_cut() { # note_cut NAME: the note sounding at the end sounded at most its 262 ticks (less,
  # unless the machine was slow to pass the end on), and nothing after it
  local last
  last=$(./audio_decode "$1.raw" 48000 | awk '$1 == "tone" { t = $3 } END { print int(t) }')
  check "$1" "the last note sounded $last of 262 ticks, then nothing" \
    test "${last:-263}" -le 262
}

signal_during_jingle() { # NAME SIGNAL
  start "$1" || return
  if ! await_audio "$1.raw" 20 '$2 == "tone" && $3 >= 20'; then
    echo "FAIL: $1: the jingle never sounded" >> "results/$1"
    return
  fi
  kill -"$2" "$pid"
  ended_cleanly "$1" "SIG$2 during the jingle"
  note_cut "$1"
}

signal_during_pause() { # NAME SIGNAL: after the title's third note, in its 4 s pause
  start "$1" || return
  if ! await_audio "$1.raw" 25 '$1 == 3 && $2 == "silence" && $3 >= 100'; then
    echo "FAIL: $1: the title's third note never ended" >> "results/$1"
    return
  fi
  kill -"$2" "$pid"
  ended_cleanly "$1" "SIG$2 during the title's pause"
}

signal_during_backdrop() { # NAME SIGNAL: the discs of the main menu, then its 1 s pause
  start "$1" || return
  if ! await_audio "$1.raw" 25 '$1 == 3 && $2 == "silence" && $3 >= 100' ||
    ! /usr/bin/python3 watch.py changed "$win" 8; then
    echo "FAIL: $1: the backdrop never came" >> "results/$1"
    return
  fi
  sleep 0.3
  kill -"$2" "$pid"
  ended_cleanly "$1" "SIG$2 during the backdrop"
}

signal_at_prompt() { # NAME SIGNAL
  start "$1" || return
  await_prompt "$1" 30 || { echo "FAIL: $1: no prompt" >> "results/$1"; return; }
  kill -"$2" "$pid"
  ended_cleanly "$1" "SIG$2 at the prompt"
}

signal_during_closing_tune() { # NAME SIGNAL
  start "$1" || return
  await_prompt "$1" 30 || { echo "FAIL: $1: no prompt" >> "results/$1"; return; }
  type_into "$win" x
  if ! await_audio "$1.raw" 30 '$1 >= 4 && $2 == "tone" && $3 >= 20'; then
    echo "FAIL: $1: the closing tune never sounded" >> "results/$1"
    return
  fi
  kill -"$2" "$pid"
  ended_cleanly "$1" "SIG$2 during the closing tune"
  note_cut "$1"
}

close_during_jingle() {
  start "$1" || return
  await_audio "$1.raw" 20 '$2 == "tone" && $3 >= 20' ||
    { echo "FAIL: $1: the jingle never sounded" >> "results/$1"; return; }
  /usr/bin/python3 watch.py close "$win"
  ended_cleanly "$1" "closing the window during the jingle"
  note_cut "$1"
}

close_at_prompt() {
  start "$1" || return
  await_prompt "$1" 30 || { echo "FAIL: $1: no prompt" >> "results/$1"; return; }
  /usr/bin/python3 watch.py close "$win"
  ended_cleanly "$1" "closing the window at the prompt"
}

destroyed_at_prompt() { # the window destroyed from outside: not a close, but no hang either
  start "$1" || return
  await_prompt "$1" 30 || { echo "FAIL: $1: no prompt" >> "results/$1"; return; }
  xdotool windowclose "$win"
  finish "$1" "the window was destroyed" 5 || return
  check "$1" "status $status (not ended by a signal) after the window was destroyed" \
    test "$status" -lt 128
}

default_sound_device() { # whatever sound this machine has: at most one line about it
  launch "$1" -u SDL_AUDIODRIVER || return
  sleep 3
  kill -TERM "$pid"
  ended_cleanly "$1" "SIGTERM"
  check "$1" "stderr with the default sound device holds $(wc -l < "$1.err") lines: $(head -c 300 "$1.err")" \
    test "$(wc -l < "$1.err")" -le 1
}

signal_during_command() { # NAME: SIGTERM while the exit's first command line runs
  local name=$1
  cat > slow_interpreter << EOF
#!/bin/sh
echo \$\$ > "$work/$name.interpreter"
sleep 20
EOF
  chmod +x slow_interpreter
  start "$name" COMSPEC="$work/slow_interpreter" || return
  await_prompt "$name" 30 || { echo "FAIL: $name: no prompt" >> "results/$name"; return; }
  type_into "$win" x
  local end=$((SECONDS + 40))
  while [[ ! -s "$name.interpreter" ]] && ((SECONDS < end)); do sleep 0.2; done
  [[ -s "$name.interpreter" ]] || { echo "FAIL: $name: the command never ran" >> "results/$name"; return; }
  local interpreter
  interpreter=$(cat "$name.interpreter")
  kill -TERM "$pid"
  ended_cleanly "$name" "SIGTERM while a command line runs" || return
  check "$name" "the interpreter does not outlive vornak" bash -c "! kill -0 $interpreter 2> /dev/null"
}

# case FUNCTION NAME ARG...: one case, run in the background beside others. Each step that
# may fail writes its FAIL to results/NAME and the case goes on or returns, so the case runs
# as a condition (errexit does not apply inside it); one that ends with a failing status
# and no FAIL written counts as failed all the same.
case_of() {
  local name=$2 status=0
  "$@" || status=$?
  ((status == 0)) || grep -qs '^FAIL' "results/$name" ||
    echo "FAIL: $name: ended with status $status" >> "results/$name"
}

echo "--- no sound device (the two alone, for the timing)"
slot=0 case_of silent no-device-named nonexistent &
slot=1 case_of silent dummy-device dummy &
wait

echo "--- signals and closing during the title"
slot=0 case_of signal_during_jingle term-jingle TERM &
slot=1 case_of signal_during_jingle int-jingle INT &
slot=2 case_of signal_during_pause term-pause TERM &
slot=3 case_of signal_during_pause int-pause INT &
slot=4 case_of signal_during_backdrop term-backdrop TERM &
slot=5 case_of signal_during_backdrop int-backdrop INT &
slot=6 case_of close_during_jingle close-jingle &
slot=7 case_of default_sound_device default-device &
wait

echo "--- signals and closing at the prompt and after it"
slot=0 case_of signal_at_prompt term-prompt TERM &
slot=1 case_of signal_at_prompt int-prompt INT &
slot=2 case_of close_at_prompt close-prompt &
slot=3 case_of destroyed_at_prompt destroyed-prompt &
slot=4 case_of signal_during_closing_tune term-closing TERM &
slot=5 case_of signal_during_closing_tune int-closing INT &
slot=6 case_of signal_during_command term-command &
wait

cat results/*
failures=$(cat results/* | grep -c '^FAIL' || true)
((failures == 0)) || fail "$failures of the checks above failed"
echo "faults test passed"
