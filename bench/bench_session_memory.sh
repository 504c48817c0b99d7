#!/usr/bin/env bash
# Peak memory of a long session on the replay with every record it writes from the program's
# own run (--transcript, --sound-log): the responses menu, then PROMPTS empty replies, each of
# which shows the menu and its prompt again. A session of a million prompts has a million
# transcript lines. Prints "PROMPTS SCRIPT_BYTES MAX_RSS_KB SECONDS TRANSCRIPT_BYTES" lines,
# the first for no replies at all (the program's baseline).
#
#   bash bench/bench_session_memory.sh VORNAK_REPLAY [PROMPTS...]   (default 100000 1000000)
set -euo pipefail
replay=$(realpath "$1")
shift
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for prompts in 0 "${sizes[@]}"; do
  dir=$work/$prompts
  mkdir -p "$dir"
  /usr/bin/python3 -c 'import sys; open(sys.argv[2], "w").write("a\n" + "\n" * int(sys.argv[1]))' \
    "$prompts" "$dir/session.keys"
  (cd "$dir" && /usr/bin/time -f "%M %e" -o time.txt "$replay" --keys session.keys \
    --transcript transcript.txt --sound-log sound.txt >/dev/null 2>&1) || true
  echo "$prompts $(stat -c %s "$dir/session.keys") $(tail -n 1 "$dir/time.txt")" \
    "$(stat -c %s "$dir/transcript.txt")"
  rm -f "$dir/transcript.txt" "$dir/sound.txt"
done
