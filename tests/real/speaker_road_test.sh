#!/usr/bin/env bash
# The whole road through vornak with its real speaker recording: SDL's disk audio driver
# keeps every sample, and the title's jingle and the closing tune in it must be, tone for
# tone and to the sample, what vornak-replay's sound log holds for the same key script.
# The road is driven in the real window as in road_test.sh, each line typed once the
# replay's picture of its prompt is on show, here with the wall clock standing still at
# 12:34:56.78, hundredths and all, as the replay's --clock has it, and in a wide window
# (1280 x 504, or PROOF_WINDOW_SIZE), where the 4:3 picture stands between black bars.
#
#   bash speaker_road_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=support/proof_road_common.sh
source "$(dirname "$0")/support/proof_road_common.sh"
proof_road_setup "$@"

# The time of day vornak starts at; the replay's --clock is the same.
stamp="2026-01-01 12:34:56.78"
clock=${stamp#* }

# The speaker opens 48,000 Hz, signed 16-bit, mono (src/host/sdl/sdl_speaker.cpp); the
# disk driver takes that format as asked.
rate=48000
# The closing tune ends "o4 P64 P64 P64 G": the program ends as that G begins, so the
# replay never logs it, while the real speaker may sound its first few samples.
last_note_hz=1568

echo "--- the road on the simulated host"
COMSPEC=/bin/true "$replay" --keys "$keys" --clock "$clock" \
  --shots road --transcript road.txt --sound-log sound.txt > /dev/null ||
  fail "vornak-replay failed"
echo "$(grep -vc '^END' road.txt) prompts, $(wc -l < sound.txt) sound entries"

echo "--- the road in the real window, recording the speaker"
frozen_clock "$stamp"
started=$SECONDS
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw COMSPEC=/bin/true \
  timeout 280 /usr/bin/python3 "$tools/proof_road.py" --shots road --transcript road.txt --keys "$keys" \
  --closing road/final.png --window-size "${PROOF_WINDOW_SIZE:-1280x504}" --keep "$kept" \
  -- "${frozen[@]}" "$vornak" ||
  fail "the road in the real window failed (pictures of the step, if any: $kept)"
[[ -s audio.raw ]] || fail "the disk audio driver recorded nothing"

echo "--- the recording against the replay's sound log"
python3 "$tools/proof_sound.py" --raw audio.raw --rate "$rate" --log sound.txt \
  --transcript road.txt --last-note-hz "$last_note_hz" ||
  fail "the speaker's recording differs from the replay's sound log"
echo "speaker road test passed in $((SECONDS - started)) s"
