#!/usr/bin/env bash
# The title's jingle as the real program plays it: vornak runs under its own X server with
# SDL's disk audio driver recording every sample, and the recording must hold exactly the
# title's three notes, at the speaker's pitches, each 262 ticks long, with the exact
# silences between them.
#
#   bash audio_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak -- "$@"
needs xdotool
scratch
rate=48000

# The decoder is small enough to build here, with the compiler that built the program.
"${CXX:-c++}" -std=c++20 -O2 -o "$work/audio_decode" "$here/audio_decode.cpp"

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Runs on the X server: starts vornak, waits for the title's last note to end, then ends
# the program from the main menu (any reply but A, B, C or X ends it).
set -uo pipefail
cd "$WORK"
"$VORNAK" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt" &
pid=$!
window=$(timeout 30 xdotool search --sync --name 'Vornak' | head -1)
if [ -z "$window" ]; then
  echo "audio_test: no window" >&2
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  exit 1
fi
# The title takes about eight seconds of sound; give it a minute.
for _ in $(seq 1 300); do
  if [ -s "$WORK/audio.raw" ] &&
    "$WORK/audio_decode" "$WORK/audio.raw" "$RATE" |
    awk '$1 == "tone" { tones++; after = 0 } $1 == "silence" && tones >= 3 && $3 > 600 { after = 1 }
         END { exit !after }'; then
    break
  fi
  sleep 0.2
done
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool type --delay 50 q 2>/dev/null
xdotool key Return 2>/dev/null
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
  echo "audio_test: vornak did not end from the menu; sending SIGTERM" >&2
  kill -TERM "$pid"
fi
wait "$pid"
echo "$?" >"$WORK/status.txt"
SESSION

x_server_start 1280x1024x24
WORK=$work VORNAK=$vornak RATE=$rate SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw \
  timeout 240 bash "$work/session.sh"

echo "vornak exit status: $(cat "$work/status.txt" 2>/dev/null || echo none)"
"$work/audio_decode" "$work/audio.raw" "$rate" | tee "$work/segments.txt"

# The notes: A of octave 6, G of octave 1, F of octave 0, each heard at
# 1,193,180 / floor(1,193,180 / f) Hz; between them the 37-tick gap plus the next string's
# pause (199 ticks, then 1,200).
awk '
  function near(value, expected, tolerance) { return value >= expected - tolerance && value <= expected + tolerance }
  function fail(message) { print "audio_test: " message > "/dev/stderr"; failed = 1 }
  $1 == "tone" { n++; start[n] = $2; length_[n] = $3; hz[n] = $4 }
  END {
    if (n != 3) { fail("expected 3 tones, heard " n); exit 1 }
    split("7060.2367 196.0210 87.0045", want, " ")
    split("A G F", name, " ")
    for (i = 1; i <= 3; i++) {
      if (!near(hz[i], want[i], 0.001)) fail(name[i] " at " hz[i] " Hz, not " want[i])
      if (!near(length_[i], 262, 0.05)) fail(name[i] " lasts " length_[i] " ticks, not 262")
    }
    if (!near(start[2] - start[1] - 262, 236, 0.05)) fail("A to G silence " start[2] - start[1] - 262 " ticks, not 236")
    if (!near(start[3] - start[2] - 262, 1237, 0.05)) fail("G to F silence " start[3] - start[2] - 262 " ticks, not 1237")
    exit failed
  }' "$work/segments.txt"
echo "audio_test: the title's three notes are right"
