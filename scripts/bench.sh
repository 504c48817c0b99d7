#!/usr/bin/env bash
# Builds what the benchmarks need into build-bench (or $VORNAK_BENCH_BUILD_DIR), runs them
# all, prints a summary and rewrites the figures section of BENCHMARKS.md.
#   drawing        bench/drawing_bench: fills and the largest circle against memset
#   closing        bench/closing_bench: the closing sequence's 400 rounds against memsets
#   replay         vornak-replay on whole sessions, against their virtual duration
#   window         vornak under Xvfb: start-up to the first picture, idle CPU at the menu
#   quiet, keys    vornak at the menu for 20 s with the dummy audio driver and with no
#                  device; key press to changed pixels at 960 x 720 and at 4K full screen
#   memory         peak RSS of vornak to the menu and of vornak-replay for a session
#   script memory  bench/bench_script_memory.sh: peak RSS of vornak-replay reading the
#                  largest key script, in its costliest shapes, against the script's size
#   web            the web page in headless Chromium: size, start, idle CPU, sound timing;
#                  the page in one file: size, start
#   windows        the Windows zip's and installer's sizes; vornak.exe's idle CPU under wine
#                  against the Linux window's
# VORNAK_BENCH_NO_WRITE=1 leaves BENCHMARKS.md alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BENCH_BUILD_DIR:-$root/build-bench}
results=$build/bench-results
repetitions=${VORNAK_BENCH_REPETITIONS:-5}
replay_runs=${VORNAK_BENCH_REPLAY_RUNS:-30}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_TESTS=OFF \
  -DVORNAK_BUILD_BENCH=ON >/dev/null
ninja -C "$build" vornak vornak-replay drawing_bench closing_bench bench_first_frame \
  bench_key_latency >/dev/null
rm -rf "$results"
mkdir -p "$results"

say() { printf '%s\n' "$*" >&2; }
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
# Medians of a Google Benchmark JSON file as "NAME NANOSECONDS" lines.
medians() {
  /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print("%s %.6g" % (b["run_name"], b["real_time"] * scale[b["time_unit"]]))
' "$1"
}
ns_of() { awk -v n="$2" '$1 == n { print $2 }' "$1"; }
run_bench() {
  say "== $1"
  "$build/bench/$1" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$1.json" --benchmark_out_format=json | tee "$results/$1.txt" >&2
  medians "$results/$1.json" >"$results/$1.medians"
}

# 1, 2: drawing.
run_bench drawing_bench
run_bench closing_bench
d=$results/drawing_bench.medians
c=$results/closing_bench.medians
memset_ns=$(ns_of "$d" BM_MemsetScreen)
fill_ns=$(ns_of "$d" BM_FillScreen)
fill_around_ns=$(ns_of "$d" BM_FillAroundCircles)
circle_ns=$(ns_of "$d" BM_Circle175)
memset400_ns=$(ns_of "$c" BM_Memset400)
closing_ns=$(ns_of "$c" BM_ClosingSequence)
circles_ns=$(ns_of "$c" BM_ClosingCircles)

# 3: replay of whole sessions; virtual time is the last tick the session shows (its last
# prompt, or the last sound entry it started), 2048 timer cycles a tick.
say "== replay"
replay_dir=$results/replay
mkdir -p "$replay_dir"
cycles_to_s() { calc "$1 * 2048 / 1193180" 3; }
replay_road() {  # NAME: writes "VIRTUAL_S WALL_MS SPEEDUP MAX_RSS_KB" to its figures
  local keys=$root/tools/roads/${1#road_}.keys dir=$replay_dir/$1
  mkdir -p "$dir"
  (cd "$dir" && /usr/bin/time -f "%M" -o rss.txt "$build/vornak-replay" --keys "$keys" \
    --transcript transcript.txt --sound-log sound.txt >/dev/null 2>stderr.txt)
  local last_prompt last_sound ticks
  last_prompt=$(awk '$1 != "END" { t = $1 } END { print t + 0 }' "$dir/transcript.txt")
  last_sound=$(awk '{ t = $1 } END { print t + 0 }' "$dir/sound.txt")
  ticks=$((last_prompt > last_sound ? last_prompt : last_sound))
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$replay_runs"); do
    (cd "$dir" && "$build/vornak-replay" --keys "$keys" >/dev/null 2>&1)
  done
  end=$(date +%s%N)
  local virtual_s wall_ms
  virtual_s=$(cycles_to_s "$ticks")
  wall_ms=$(calc "($end - $start) / 1e6 / $replay_runs" 2)
  echo "$virtual_s $wall_ms $(calc "$virtual_s * 1000 / $wall_ms" 0) $(tail -n 1 "$dir/rss.txt")" \
    >"$dir/figures"
}
replay_road road_classic
replay_road road_exit
read -r classic_virtual classic_wall classic_speed classic_rss <"$replay_dir/road_classic/figures"
read -r exit_virtual exit_wall exit_speed exit_rss <"$replay_dir/road_exit/figures"
first_prompt=$(awk 'NR == 1 { print $1 }' "$replay_dir/road_classic/transcript.txt")
menu_seconds=$(cycles_to_s "$first_prompt")

# 3b: the largest key script, in the shapes that cost most per byte: peak RSS above the
# baseline of a two-line script, as a multiple of the script's size.
say "== script memory"
bash "$root/bench/bench_script_memory.sh" "$build/vornak-replay" >"$results/script_memory.txt"
script_rows=$results/script_memory.md
awk '
  $1 == "baseline" { base = $3; next }
  {
    names["empty_lines"] = "empty lines"; names["enter_lines"] = "lines of one {Enter}"
    names["letter_lines"] = "lines of one letter"; names["wait_lines"] = "@wait 0 lines, each before an empty line"
    multiple = ($3 - base) * 1024 / $2
    printf "| Peak RSS of vornak-replay reading a 16 MiB key script of %s, above a two-line script, ÷ the script'"'"'s size | %.2f × (%.1f MiB; read and run in %s s) | < 4 × | %s |\n", \
      names[$1], multiple, $3 / 1024, $4, multiple < 4 ? "met" : "**not met**"
  }' "$results/script_memory.txt" >"$script_rows"

# 4, 5, 6: the real window.
say "== window (about $(calc "$menu_seconds + 15" 0) s)"
first_frame_ms="" map_ms="" idle_percent="" idle_wall="" menu_rss="" idle_threads=""
if command -v Xvfb >/dev/null; then
  # A white root, as bench_window.sh needs, on an X server of its own.
  if (source "$root/tests/real/support/x_server.sh" && x_server_start 1280x1024x24 -wr &&
    bash "$root/bench/bench_window.sh" "$build" "$menu_seconds") >"$results/window.txt" \
    2>"$results/window.err"; then
    value() { awk -v n="$1" '$1 == n { print $2 }' "$results/window.txt"; }
    first_frame_ms=$(value first_frame_ms)
    map_ms=$(value map_ms)
    idle_percent=$(value idle_cpu_percent)
    idle_wall=$(value idle_wall_s)
    menu_rss=$(value menu_max_rss_kb)
    idle_threads=$(sed -n 's/^idle_threads //p' "$results/window.txt")
  else
    say "window measurements failed: $(cat "$results/window.err")"
  fi
else
  say "Xvfb is missing: no window measurements"
fi

# The table.
met() {  # VALUE OP LIMIT
  [[ -z "$1" ]] && { echo "not measured"; return; }
  awk -v v="$1" -v l="$3" -v op="$2" \
    'BEGIN { ok = (op == "<") ? v < l : v >= l; print ok ? "met" : "**not met**" }'
}
mb() { if [[ -n "$1" ]]; then calc "$1 / 1024" 1; fi; }
or_dash() { [[ -n "$1" ]] && echo "$1" || echo "—"; }
menu_mb=$(mb "$menu_rss")
classic_mb=$(mb "$classic_rss")
exit_mb=$(mb "$exit_rss")
# 7, 8: the quiet at a prompt and the response to a key (bench/bench_window_sound.sh, its
# own X servers), and how long after the window is mapped its first picture shows.
say "== quiet and keys (about $(calc "$menu_seconds + 25" 0) s)"
window_sound_rows=$results/window_sound.md
: >"$window_sound_rows"
if command -v Xvfb >/dev/null && command -v openbox >/dev/null &&
  bash "$root/bench/bench_window_sound.sh" "$build/vornak" "$build/bench/bench_key_latency" \
    "$menu_seconds" >"$results/window_sound.txt" 2>"$results/window_sound.err"; then
  ws() { awk -v n="$1" '$1 == n { sub(/^[^ ]+ /, ""); print }' "$results/window_sound.txt"; }
  map_to_picture=""
  [[ -n "$first_frame_ms" && -n "$map_ms" ]] && map_to_picture=$(calc "$first_frame_ms - $map_ms" 1)
  {
    echo "| Idle CPU at the main menu prompt, SDL's dummy audio driver, over 20 s | $(ws idle_dummy_percent) % (threads: $(ws idle_dummy_threads)) | ≤ 0.1 % | $(met "$(ws idle_dummy_percent)" "<" 0.1001) |"
    echo "| Idle CPU at the main menu prompt, no audio device, over 20 s | $(ws idle_none_percent) % (threads: $(ws idle_none_threads)) | ≤ 0.1 % | $(met "$(ws idle_none_percent)" "<" 0.1001) |"
    echo "| Window mapped to its first picture (medians) | $(or_dash "$map_to_picture") ms | ≤ 10 ms | $(met "$map_to_picture" "<" 10.001) |"
    echo "| Key press to changed pixels, 960 × 720 window (median, 90 %, worst) | $(ws key_960_ms_median) ms, $(ws key_960_ms_p90) ms, $(ws key_960_ms_worst) ms | — | — |"
    echo "| Key press to changed pixels, 3840 × 2160 full screen (median, 90 %, worst) | $(ws key_4k_ms_median) ms, $(ws key_4k_ms_p90) ms, $(ws key_4k_ms_worst) ms | ≤ 2 ms median | $(met "$(ws key_4k_ms_median)" "<" 2.001) |"
  } >"$window_sound_rows"
else
  say "quiet and key measurements failed: $(cat "$results/window_sound.err" 2>/dev/null)"
fi

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
memory_gb=$(awk '/^MemTotal:/ { printf "%.1f", $2 / 1048576 }' /proc/meminfo)
read -r load1 _ < /proc/loadavg
table=$results/figures.md
{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) × $cpu_model, $memory_gb GiB,"
  echo "load average $load1 at the end; \`bash scripts/bench.sh\` (Release build in build-bench)."
  echo
  echo "| Figure | Latest | Goal | Status |"
  echo "|---|---|---|---|"
  echo "| Whole-screen fill (640 × 480), time ÷ memset of the screen | $(calc "$fill_ns / $memset_ns") × ($(calc "$fill_ns / 1000" 1) µs vs $(calc "$memset_ns / 1000" 1) µs) | — | — |"
  echo "| Fill around eight circles, time ÷ memset of the screen | $(calc "$fill_around_ns / $memset_ns") × ($(calc "$fill_around_ns / 1000" 1) µs) | — | — |"
  echo "| Circle of radius 175, time ÷ memset of the screen | $(calc "$circle_ns / $memset_ns" 3) × ($(calc "$circle_ns / 1000" 2) µs) | — | — |"
  echo "| Closing sequence's 400 rounds of circles and fills, time ÷ 400 screen memsets | $(calc "$circles_ns / $memset400_ns") × ($(calc "$circles_ns / 1e6") ms vs $(calc "$memset400_ns / 1e6") ms) | — | — |"
  echo "| Whole ClosingSequence screen, waits taking no time, ÷ 400 screen memsets | $(calc "$closing_ns / $memset400_ns") × ($(calc "$closing_ns / 1e6") ms) | — | — |"
  echo "| Replay of the classic road (B, two questions, N), virtual ÷ wall time | $classic_speed × ($classic_virtual s in $classic_wall ms) | ≥ 200 × | $(met "$classic_speed" ">=" 200) |"
  echo "| Replay of the exit road (X: closing sequence and commands), virtual ÷ wall time | $exit_speed × ($exit_virtual s in $exit_wall ms) | ≥ 200 × | $(met "$exit_speed" ">=" 200) |"
  echo "| Idle CPU of vornak at the main menu prompt, share of one core | $(or_dash "$idle_percent") % (over $(or_dash "$idle_wall") s; threads: $(or_dash "$idle_threads")) | < 1 % | $(met "$idle_percent" "<" 1) |"
  echo "| Start-up: exec to the first picture in the window (median) | $(or_dash "$first_frame_ms") ms (window mapped at $(or_dash "$map_ms") ms) | < 100 ms | $(met "$first_frame_ms" "<" 100) |"
  cat "$window_sound_rows"
  echo "| Peak RSS of vornak through the title and the menu | $(or_dash "$menu_mb") MiB | < 50 MiB | $(met "$menu_mb" "<" 50) |"
  echo "| Peak RSS of vornak-replay, classic road | $classic_mb MiB | < 50 MiB | $(met "$classic_mb" "<" 50) |"
  echo "| Peak RSS of vornak-replay, exit road | $exit_mb MiB | < 50 MiB | $(met "$exit_mb" "<" 50) |"
  cat "$script_rows"
} >"$table"

# The web page in headless Chromium (bench/bench_web.py): its size, its start, its idle
# CPU beside a bare blinking page, how early the speaker's changes reach the audio worklet,
# and the page in one file.
say "== web page (about 70 s)"
web_results=$results/web.txt
if bash "$root/scripts/web.sh" single >"$results/web-build.txt" 2>&1 &&
  /usr/bin/python3 "$root/bench/bench_web.py" "$root/build-web/site" "$repetitions" \
    "$root/build-web/vornak.html" >"$web_results" 2>"$results/web.err"; then
  web() { awk -v n="$1" '$1 == n { print $2 }' "$web_results"; }
  kb() { calc "$1 / 1024" 1; }
  web_gzip_kb=$(kb "$(web wasm_js_gzip_bytes)")
  {
    echo "| Web page: vornak.wasm + vornak.js, gzip -9 | $web_gzip_kb KB ($(kb "$(web wasm_js_bytes)") KB as is; the whole page $(kb "$(web site_gzip_bytes)") KB gzip) | ≤ 150 KB | $(met "$web_gzip_kb" "<" 150.001) |"
    echo "| Web page in one file (vornak.html), gzip -9 | $(kb "$(web single_gzip_bytes)") KB ($(kb "$(web single_bytes)") KB as is) | — | — |"
    echo "| Web page: navigation to the first picture after the start key, sent as the note comes up (median) | $(web first_picture_ms) ms (the note at $(web ready_ms) ms; key to picture $(web key_to_picture_ms) ms) | ≤ 300 ms | $(met "$(web first_picture_ms)" "<" 300.001) |"
    echo "| Web page in one file, opened as a file: navigation to the first picture (median) | $(web single_first_picture_ms) ms (the note at $(web single_ready_ms) ms) | ≤ 300 ms | $(met "$(web single_first_picture_ms)" "<" 300.001) |"
    web_ratio=$(calc "$(web idle_cpu_percent) / $(web blink_cpu_percent)")
    web_idle_met=$(met "$(web idle_cpu_percent)" "<" 1.001)
    [[ "$web_idle_met" == met ]] && web_idle_met=$(met "$web_ratio" "<" 0.501)
    web_tab_ratio=$(calc "$(web idle_tab_cpu_percent) / $(web blink_tab_cpu_percent)")
    echo "| Web page: the browser's CPU, all processes, at the main menu prompt, share of one core | $(web idle_cpu_percent) % over $(web idle_seconds) s, median of $(web idle_rounds) (a bare page blinking the same cursor, in a second browser at the same time: $(web blink_cpu_percent) %; ratio $web_ratio; rounds, page/bare: $(web idle_round_percents)); the tab's own process $(web idle_tab_cpu_percent) % against the bare page's $(web blink_tab_cpu_percent) % (ratio $web_tab_ratio) | ≤ 1 % and ≤ 0.5 × the bare page | $web_idle_met |"
    echo "| Web page: the title's frequency changes reaching the worklet after their sample | $(web sound_late) of $(web sound_changes) (latest $(web sound_latest_ms) ms; smallest margin $(web sound_margin_ms) ms; every change sounds $(web sound_latency_ms) ms after its tick) | 0 | $(met "$(web sound_late)" "<" 1) |"
  } >>"$table"
else
  say "web measurements failed: $(tail -n 5 "$results/web-build.txt" "$results/web.err" 2>/dev/null)"
fi

# Windows (scripts/windows.sh package): what a user downloads, and the window's idle CPU under
# wine beside the Linux window's, at the same time (bench/bench_wine_window.sh).
say "== Windows (about 30 s once built)"
windows_build=${VORNAK_WINDOWS_BUILD_DIR:-$root/build-windows}
wine_results=$results/wine-window.txt
if bash "$root/scripts/windows.sh" package >"$results/windows-build.txt" 2>&1 &&
  bash "$root/tests/real/support/wine_prefix.sh" "$build/wine-prefix" >"$results/wine-prefix.txt" 2>&1 &&
  bash "$root/bench/bench_wine_window.sh" "$build/vornak" "$windows_build" "$build/wine-prefix" \
    >"$wine_results" 2>"$results/wine-window.err"; then
  wine_figure() { awk -v n="$1" '$1 == n { print $2 }' "$wine_results"; }
  mb_of() { calc "$(stat -c %s "$1") / 1048576" 2; }
  zip_file=$(ls "$windows_build"/package/vornak-*-windows-x64.zip)
  setup_file=$(ls "$windows_build"/package/vornak-*-setup.exe)
  wine_percent=$(wine_figure wine_idle_cpu_percent)
  {
    echo "| Windows: $(basename "$zip_file") (both programs, README.txt, LICENSE.txt) | $(mb_of "$zip_file") MiB | — | — |"
    echo "| Windows: $(basename "$setup_file"), the NSIS installer | $(mb_of "$setup_file") MiB | — | — |"
    echo "| Idle CPU at the main menu prompt under wine, vornak.exe (its wine server beside it) against the Linux window at the same time, share of one core | $wine_percent % (+ $(wine_figure wineserver_idle_cpu_percent) %) against $(wine_figure linux_idle_cpu_percent) %, over $(wine_figure idle_wall_s) s | < 1 % | $(met "$wine_percent" "<" 1) |"
  } >>"$table"
else
  say "Windows measurements failed: $(tail -n 5 "$results/windows-build.txt" "$results/wine-window.err" 2>/dev/null)"
fi

echo
cat "$table"

doc=$root/BENCHMARKS.md
if [[ "${VORNAK_BENCH_NO_WRITE:-0}" != 1 && -f "$doc" ]] && grep -q '^<!-- figures begin -->$' "$doc"; then
  awk -v table="$table" '
    /^<!-- figures begin -->$/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /^<!-- figures end -->$/ { skip = 0 }
    !skip { print }' "$doc" >"$doc.new"
  mv "$doc.new" "$doc"
  echo
  echo "BENCHMARKS.md updated; raw results in $results"
fi
