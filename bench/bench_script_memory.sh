#!/usr/bin/env bash
# Peak memory of reading a key script of the largest size taken (16 MiB), in the shapes
# that cost most per byte: empty lines, lines of one {Enter}, lines of one character, and
# lines each timed by an @wait. Each script ends the session within its first lines, so
# what is measured is the reading. Prints "SHAPE SCRIPT_BYTES MAX_RSS_KB SECONDS" lines, the
# first for a script of two lines (the program's usual baseline).
#
#   bash bench/bench_script_memory.sh VORNAK_REPLAY
set -euo pipefail
replay=$(realpath "$1")
largest=$((16 << 20))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# LINE repeated into a script of at most 16 MiB.
make_script() {
  local line=$1 out=$2
  /usr/bin/python3 -c '
import sys
line = sys.argv[1].encode().decode("unicode_escape").encode("latin-1")
open(sys.argv[3], "wb").write(line * (int(sys.argv[2]) // len(line)))
' "$line" "$largest" "$out"
}

measure() {  # SHAPE FILE
  local dir=$work/$1
  mkdir -p "$dir"
  (cd "$dir" && /usr/bin/time -f "%M %e" -o time.txt "$replay" --keys "$2" >/dev/null 2>&1) || true
  echo "$1 $(stat -c %s "$2") $(tail -n 1 "$dir/time.txt")"
}

printf '\n\n' >"$work/baseline.keys"
measure baseline "$work/baseline.keys"
make_script '\n' "$work/empty.keys"
measure empty_lines "$work/empty.keys"
make_script '{Enter}\n' "$work/enter.keys"
measure enter_lines "$work/enter.keys"
make_script 'x\n' "$work/letter.keys"
measure letter_lines "$work/letter.keys"
make_script '@wait 0\n\n' "$work/wait.keys"
measure wait_lines "$work/wait.keys"
