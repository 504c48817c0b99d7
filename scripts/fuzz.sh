#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each of them, all at once,
# for the given number of seconds (default 20):
#   bash scripts/fuzz.sh [seconds] [target ...]     e.g. bash scripts/fuzz.sh 600 music_fuzz
# Fails when any target crashes, hangs or breaks one of its checks; the input that did it is
# left in build-fuzz/artifacts/<target>/. Each target keeps the inputs it found in
# build-fuzz/corpus/<target>/ and starts from them and from fuzz/corpus/<name>/ next time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=${1:-20}
shift || true

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang (apt-get install clang)" >&2
  exit 1
fi
(cd "$root" && CC=clang CXX=clang++ cmake --preset fuzz >/dev/null)
ninja -C "$build" fuzz_targets

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# Longest inputs worth trying: a typed line is at most 255 keys, a music string is short.
max_len() {
  case $1 in
    line_editor_fuzz) echo 1024 ;;
    music_fuzz) echo 512 ;;
    *) echo 4096 ;;
  esac
}

pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [[ -d $root/fuzz/corpus/$name ]] && seeds=("$root/fuzz/corpus/$name")
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "${seeds[@]}" >"$build/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$target.log")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    echo "$target: ok, $runs runs, $rate exec/s"
  else
    echo "$target: FAILED (see $build/$target.log and $build/artifacts/$target/)" >&2
    grep -E "check failed|ERROR:|SUMMARY:" "$build/$target.log" | head -5 >&2 || true
    status=1
  fi
done
exit $status
