#!/usr/bin/env bash
# Measures the real program's quiet and its response, each part on an X server of its own
# (Xvfb -displayfd), from scripts/bench.sh:
#   bench_window_sound.sh VORNAK KEY_TOOL MENU_SECONDS
# KEY_TOOL is bench_key_latency; MENU_SECONDS: when, after start, the main menu waits for
# its reply. Prints "name value" lines:
#   idle_dummy_percent, idle_dummy_threads   at the prompt with SDL's dummy audio driver
#   idle_none_percent, idle_none_threads     at the prompt with no audio device at all
#   key_960_median, key_960_p90, key_960_worst   key press to changed pixels, 960 x 720
#   key_4k_median, key_4k_p90, key_4k_worst      the same at 3840 x 2160 full screen
# VORNAK_BENCH_IDLE_SECONDS (20) and VORNAK_BENCH_PRESSES (40) change the lengths.
set -euo pipefail
vornak=$(realpath "$1")
key_tool=$(realpath "$2")
menu_seconds=$3
idle_seconds=${VORNAK_BENCH_IDLE_SECONDS:-20}
presses=${VORNAK_BENCH_PRESSES:-40}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each measurement runs in a subshell of its own, which ends its X server and its vornak.
# start_x NAME WxH: an X server of its own; sets display.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${2}x24" -nolisten tcp 3>"$work/$1.display" >/dev/null 2>&1 &
  for _ in $(seq 200); do
    [[ -s "$work/$1.display" ]] && break
    sleep 0.05
  done
  [[ -s "$work/$1.display" ]] || { echo "bench_window_sound: Xvfb did not start" >&2; exit 1; }
  display=$(cat "$work/$1.display")
}

# launch NAME [VAR=VALUE...]: vornak in a folder of its own on $display; sets pid.
launch() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  (cd "$work/$name" && exec env DISPLAY=":$display" "$@" "$vornak" >out.txt 2>err.txt) &
  pid=$!
}

settle() {  # STARTED_NS: until 1.5 s after the menu's prompt
  local until_ms
  until_ms=$(awk -v s="$menu_seconds" 'BEGIN { printf "%d", (s + 1.5) * 1000 }')
  while ((($(date +%s%N) - $1) / 1000000 < until_ms)); do sleep 0.1; done
}

thread_ns() {
  for task in /proc/"$1"/task/*; do
    echo "$(tr -s ' ' _ <"$task/comm") $(cut -d ' ' -f 1 "$task/schedstat")"
  done 2>/dev/null
}

# idle NAME DRIVER: CPU share at the prompt over idle_seconds, written to NAME.figures:
# the nanoseconds every thread of the process ran, from the scheduler's own count.
idle() {
  trap 'kill $(jobs -p) 2>/dev/null' EXIT
  local name=$1 driver=$2 started t0 t1
  start_x "$name" 1280x1024
  started=$(date +%s%N)
  launch "$name" SDL_AUDIODRIVER="$driver"
  settle "$started"
  t0=$(date +%s%N)
  thread_ns "$pid" >"$work/$name.threads0"
  sleep "$idle_seconds"
  thread_ns "$pid" >"$work/$name.threads1"
  t1=$(date +%s%N)
  awk -v wall="$((t1 - t0))" -v n="$name" 'NR == FNR { before[$1] += $2; next } { after[$1] += $2 }
    END {
      for (t in after) {
        ns = after[t] - before[t]; all += ns
        list = list sprintf("%s%s %.1f ms", sep, t, ns / 1e6); sep = ", "
      }
      printf "idle_%s_percent %.3f\nidle_%s_threads %s\n", n, 100 * all / wall, n, list
    }' "$work/$name.threads0" "$work/$name.threads1" >"$work/$name.figures"
}

# keys NAME SCREEN SETUP: key press to changed pixels, after SETUP (a function given the
# window's id) has shaped the window. The 4K screen has a window manager (openbox).
keys() {
  trap 'kill $(jobs -p) 2>/dev/null' EXIT
  local name=$1 screen=$2 setup=$3 started win
  start_x "$name" "$screen"
  export DISPLAY=:$display
  if [[ "$name" == 4k ]]; then
    openbox >/dev/null 2>&1 &
    sleep 1
  fi
  started=$(date +%s%N)
  launch "$name" SDL_AUDIODRIVER=dummy
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
  settle "$started"
  "$setup" "$win"
  sleep 1.5
  "$key_tool" --window "$win" --presses "$presses" | sed "s/^key_/key_${name}_/" >"$work/$name.figures"
}
window_960() {
  xdotool windowsize --sync "$1" 960 720
  xdotool windowfocus --sync "$1"
}
full_screen() {
  xdotool windowactivate --sync "$1"
  xdotool key --window "$1" alt+Return
}

idle dummy dummy &
idle none nonexistent &
keys 960 1280x1024 window_960 &
keys 4k 3840x2160 full_screen &
wait
cat "$work"/{dummy,none,960,4k}.figures
