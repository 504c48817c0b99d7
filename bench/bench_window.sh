#!/usr/bin/env bash
# Measures the real program in a window; run it inside an X server with a white root and no
# window manager (Xvfb -wr, as scripts/bench.sh starts it with tests/real/support/x_server.sh).
#   bench_window.sh BUILD_DIR MENU_SECONDS
# MENU_SECONDS: when, after start, the main menu waits for its reply.
# Prints "name value" lines: first_frame_ms, map_ms (medians of several starts),
# idle_cpu_percent, idle_wall_s, menu_max_rss_kb, idle_threads (CPU time per thread).
set -euo pipefail
build=$1
menu_seconds=$2
vornak=$build/vornak
starts=${VORNAK_BENCH_STARTS:-9}
idle_seconds=${VORNAK_BENCH_IDLE_SECONDS:-10}
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Start-up: from exec to the first picture in the window, several starts.
for _ in $(seq "$starts"); do
  "$build/bench/bench_first_frame" --timeout 10 -- "$vornak" >>first_frame.txt 2>>first_frame.err
done
echo "first_frame_ms $(awk '$1 == "picture_ms" { print $2 }' first_frame.txt | median)"
echo "map_ms $(awk '$1 == "map_ms" { print $2 }' first_frame.txt | median)"

# Nanoseconds on the CPU of each thread, "NAME NS" (names without blanks).
thread_ns() {
  for task in /proc/"$1"/task/*; do
    echo "$(tr -s ' ' _ <"$task/comm") $(cut -d ' ' -f 1 "$task/schedstat")"
  done 2>/dev/null
}
now_ns() { date +%s%N; }

# Idle at the main menu prompt, then the peak memory of the whole run so far.
started=$(now_ns)
/usr/bin/time -f "%M" -o rss.txt "$vornak" >vornak.out 2>vornak.err &
timer=$!
pid=""
for _ in $(seq 200); do
  pid=$(pgrep -P "$timer" || true)
  [[ -n "$pid" ]] && break
  sleep 0.01
done
[[ -n "$pid" ]] || { echo "bench_window: vornak did not start" >&2; exit 1; }
settle_ms=$(awk -v s="$menu_seconds" 'BEGIN { printf "%d", (s + 1.5) * 1000 }')
while ((($(now_ns) - started) / 1000000 < settle_ms)); do sleep 0.1; done
kill -0 "$pid" 2>/dev/null || { echo "bench_window: vornak ended before the menu" >&2; exit 1; }
t0=$(now_ns)
thread_ns "$pid" >threads0.txt
sleep "$idle_seconds"
thread_ns "$pid" >threads1.txt
t1=$(now_ns)
kill -TERM "$pid"
wait "$timer" || true
# All threads' time on the CPU, from the scheduler's nanoseconds (the clock ticks of
# /proc/PID/stat are 10 ms, too coarse for a quiet process).
awk -v ns="$((t1 - t0))" 'NR == FNR { before += $2; next } { after += $2 }
  END { printf "idle_cpu_percent %.3f\nidle_wall_s %.2f\n", 100 * (after - before) / ns, ns / 1e9 }' \
  threads0.txt threads1.txt
echo "menu_max_rss_kb $(tail -n 1 rss.txt)"
# Where the idle time went: milliseconds per thread over the measurement.
echo "idle_threads $(awk 'NR == FNR { before[$1] += $2; next } { after[$1] += $2 }
  END { for (t in after) { printf "%s%s %.1f ms", sep, t, (after[t] - before[t]) / 1e6; sep = ", " } }' \
  threads0.txt threads1.txt)"
