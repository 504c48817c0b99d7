#!/usr/bin/env bash
# Replays every key script of a folder with two builds of vornak-replay and compares what
# they recorded, byte for byte: the transcript, the sound log and every shot. A change that
# must not alter behaviour shows "same" for every road.
#   bash tools/check/compare_replays.sh OLD_REPLAY NEW_REPLAY [ROADS_DIR]   (default tools/roads)
# It runs the folder's *.keys only: the other key scripts beside them (*.txt) belong to one
# test each and are replayed there.
# Each road runs at two start clocks, in a fresh folder holding twelve saved answers.
# The only difference allowed: a script that runs out gets a final shot from the new build
# where the old one had none (ALLOW_NEW_FINAL=1, the default).
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
roads=$(realpath "${3:-$(dirname "$0")/../roads}")
compgen -G "$roads/*.keys" >/dev/null || { echo "no key scripts in $roads" >&2; exit 2; }
allow_new_final=${ALLOW_NEW_FINAL:-1}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {  # BINARY KEYS CLOCK OUT
  mkdir -p "$4/shots"
  for n in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'Saved answer %d\r\n' "$n"; done >"$4/answ.dat"
  (cd "$4" && "$1" --keys "$2" --clock "$3" --shots shots --transcript transcript.txt \
    --sound-log sound.txt >/dev/null 2>stderr.txt) || true
}

differences=0
for keys in "$roads"/*.keys; do
  for clock in 00:00:00.00 12:34:56.78; do
    name="$(basename "$keys" .keys)@$clock"
    a=$scratch/$name/old b=$scratch/$name/new
    run "$old" "$keys" "$clock" "$a"
    run "$new" "$keys" "$clock" "$b"
    if [[ "$allow_new_final" == 1 && ! -e "$a/shots/final.png" && -e "$b/shots/final.png" ]] &&
      grep -q '^END 3$' "$b/transcript.txt"; then
      rm "$b/shots/final.png"
    fi
    if diff -r -q -x stderr.txt "$a" "$b" >"$scratch/diff.txt"; then
      echo "same: $name ($(wc -l <"$a/transcript.txt") transcript lines," \
        "$(wc -l <"$a/sound.txt") sound entries, $(ls "$a/shots" | wc -l) shots)"
    else
      echo "DIFFERENT: $name"
      sed 's/^/  /' "$scratch/diff.txt"
      differences=$((differences + 1))
    fi
  done
done
exit $((differences > 0))
