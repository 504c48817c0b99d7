#!/usr/bin/env bash
# The real window and speaker through what happens around them, on an X server of its own:
# - the window carries the project's icon (data/vornak.svg as the build renders it);
# - destroyed from outside, during the title and at the prompt, the window ends the program
#   as closing it does: status 0; under a window manager too, at random moments, within a
#   second each time (tests/soak/window_destroy_soak.sh runs the same for longer);
# - SIGTERM and SIGINT end the program with status 0 within a second, during the title, at
#   the prompt and while the X server answers nothing (a call into it then never returns);
# - a refused key at a prompt rings the bell through the sound device, a short 896 Hz tone
#   in the recording, and nothing is written to the terminal vornak was started from;
# - the sound device goes away in the middle of the title's jingle (SDL's disk driver stops
#   when the file may grow no more): the timer takes the ticks over, the program says so in
#   one line and reaches the main menu when the replay says it does.
#
#   bash window_life_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source=support/real_window_common.sh
source "$(dirname "$0")/support/real_window_common.sh"
real_window_setup rsvg-convert script -- "$@"
"${CXX:-c++}" -std=c++20 -O2 -o audio_decode "$here/audio_decode.cpp" || fail "cannot build audio_decode"
x_server_start 1280x1024x24

printf 'q\n' > keys.txt
"$replay" --keys keys.txt --transcript transcript.txt > /dev/null
menu_tick=$(awk 'NR == 1 { print $1 }' transcript.txt)
[[ -n "$menu_tick" ]] || fail "no prompt in the replay's transcript"

launch_args=()  # vornak's own arguments for launch
launch() { # NAME [VAR=VALUE...]: sets pid and win
  local name=$1
  shift
  mkdir -p "$name"
  (cd "$name" && exec env "$@" "$vornak" "${launch_args[@]}" > out.txt 2> err.txt) &
  pid=$!
  pids+=("$pid")
  win=$(timeout 20 xdotool search --sync --pid "$pid" 2> /dev/null | head -1 || true)
  [[ -n "$win" ]] || fail "$name: no window"
}
# Waits up to $1 seconds for vornak to end; sets status (empty if it did not) and took, the
# seconds since $2 (a `date +%s.%N`) when it ended. Returns 1 if it did not end; the checks
# read $status, so the callers go on either way.
ended_since() {
  local limit=$1 since=$2 i
  status= took=
  for ((i = 0; i < limit * 50; i++)); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.02
  done
  kill -0 "$pid" 2> /dev/null && return 1
  took=$(awk -v a="$since" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  status=0
  wait "$pid" || status=$?
}
within_a_second() { # (with room for a loaded machine)
  awk -v t="${took:-99}" 'BEGIN { exit !(t <= 1.5) }'
}
# Waits up to $1 seconds for vornak to end; sets status (empty if it did not).
ended() {
  status=
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2> /dev/null && return 1
  status=0
  wait "$pid" || status=$?
}
at_prompt() { # NAME: until the trace says the main menu waits
  for _ in $(seq 300); do
    [[ -s "$1/trace.txt" ]] && return 0
    sleep 0.1
  done
  return 1
}

echo "--- the icon"
launch icon SDL_AUDIODRIVER=dummy
rsvg-convert -w 64 -h 64 -o icon.png "$here/../../data/vornak.svg"
check "the window's icon is the project's" ./window_pixels icon "$win" icon.png
kill -TERM "$pid" || true
ended 10 || true

echo "--- destroyed from outside"
for when in title prompt; do
  launch "destroyed-$when" SDL_AUDIODRIVER=dummy VORNAK_TRACE=trace.txt
  if [[ $when == title ]]; then sleep 1.5; else at_prompt "destroyed-$when"; fi
  xdotool windowclose "$win"
  ended 5 || true
  check "destroyed during the $when: ended with status ${status:-none}" test "${status:-x}" == 0
done

echo "--- the bell"
mkdir -p bell
# A terminal of its own, as when started from one: whatever vornak writes to it is kept.
(cd bell && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/bell/audio.raw" \
  VORNAK_TRACE="$work/bell/trace.txt" script -qfec "$vornak" terminal.txt > /dev/null 2>&1) &
pid=$!
pids+=("$pid")
at_prompt bell || fail "bell: no prompt"
win=$(xdotool search --name '^Devor Vornak$' | head -1 || true)
sleep 2.5  # the sound device rests by now; the bell wakes it
xdotool windowfocus --sync "$win"
xdotool key Up  # no key of this prompt: the bell
sleep 0.6
xdotool type --delay 60 q
xdotool key Return
ended 10 || true
last=$(./audio_decode bell/audio.raw 48000 | awk '$1 == "tone" { t = $0 } END { print t }')
read -r _ _ length hz <<< "$last"
check "a refused key rang the bell: the last tone is $hz Hz for $length ticks" \
  awk -v h="${hz:-0}" -v l="${length:-0}" 'BEGIN { exit !(h > 895 && h < 898 && l > 86 && l < 89) }'
check "nothing was written to the terminal for it" \
  test "$(tr -cd '\a' < bell/terminal.txt | wc -c)" -eq 0

echo "--- the sound device goes away"
# The disk driver's file may grow to 150 KiB: 1.6 s of sound, inside the title's first note.
mkdir -p gone
(cd gone && ulimit -f 150 && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/gone/audio.raw" \
  VORNAK_TRACE="$work/gone/trace.txt" "$vornak" > out.txt 2> err.txt) &
pid=$!
pids+=("$pid")
if at_prompt gone; then
  tick=$(awk 'NR == 1 { print $1 }' gone/trace.txt)
  check "the main menu at tick $tick, the replay's at $menu_tick" \
    test "$tick" -ge $((menu_tick - 100)) -a "$tick" -le $((menu_tick + 600))
else
  check "the main menu came after the device went away" false
fi
check "one line says so: $(head -c 200 gone/err.txt)" \
  test "$(grep -c 'the sound device went away' gone/err.txt)" -eq 1 -a "$(wc -l < gone/err.txt)" -eq 1
kill -TERM "$pid" || true
ended 10 || true

echo "--- SIGTERM and SIGINT"
for sig in TERM INT; do
  launch "signal-$sig" SDL_AUDIODRIVER=dummy VORNAK_TRACE=trace.txt
  # SIGTERM while the title draws and plays, SIGINT at the prompt.
  if [[ $sig == TERM ]]; then sleep 1.5 && when="during the title"; else at_prompt "signal-$sig" && when="at the prompt"; fi
  kill "-$sig" "$pid"
  ended_since 5 "$(date +%s.%N)" || true
  check "SIG$sig $when: status ${status:-none} after ${took:-ever} s" \
    eval 'test "${status:-x}" == 0 && within_a_second'
done
# A stopped X server answers nothing: whatever the program asks of it waits for ever. The
# status is the one the program would have ended with: 1 when its recording was lost.
server=${x_server_pids[${#x_server_pids[@]} - 1]}
for expected in 0 1; do
  launch_args=()
  ((expected == 1)) && launch_args=(--record /dev/full)
  launch "frozen-$expected" SDL_AUDIODRIVER=dummy
  sleep 1
  kill -STOP "$server"
  kill -TERM "$pid"
  ended_since 5 "$(date +%s.%N)" || true
  kill -CONT "$server"
  check "SIGTERM while the X server answers nothing${launch_args[*]:+, ${launch_args[*]}}: status ${status:-none} after ${took:-ever} s" \
    eval 'test "${status:-x}" == "$expected" && within_a_second'
done
launch_args=()

echo "--- destroyed from outside under a window manager"
x_server_start 1280x1024x24
x_window_manager
runs=${VORNAK_DESTROY_RUNS:-10}
for ((run = 1; run <= runs; run++)); do
  launch "managed-$run" SDL_AUDIODRIVER=dummy VORNAK_TRACE=trace.txt
  # Anywhere from the window's first moment to the main menu's prompt; the last run at it.
  if ((run == runs)); then
    at_prompt "managed-$run"
  else
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", r % 300 / 100 }')"
  fi
  since=$(date +%s.%N)
  xdotool windowclose "$win" 2> /dev/null || true
  ended_since 5 "$since" || true
  check "destroyed under openbox, run $run: status ${status:-none} after ${took:-ever} s" \
    eval 'test "${status:-x}" == 0 && within_a_second'
  [[ -n "$status" ]] || kill -KILL "$pid" || true
done

((failed == 0)) || fail "see above"
echo "window life test passed"
