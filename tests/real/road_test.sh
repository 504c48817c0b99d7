#!/usr/bin/env bash
# The whole road through vornak in its real window, proven picture for picture against
# vornak-replay: the title, the main menu, the classic ball asked twice, the responses menu
# with answ.dat, the custom ball (colours 4 and 14, sizes 300 and 50) and the exit with its
# closing sequence and the exit commands' output. tools/roads/window_road.txt is typed with
# xdotool, each line once its prompt is on show; at each prompt the window, scaled back to
# the mode's pixels, must equal the replay's shot exactly (the blinking cursor aside).
#
# The wall clock stands still at noon, so vornak seeds its random numbers as the replay's
# --clock 12:00:00.00 does; the title is compared with tests/fixtures/screens/title.png, the
# simulated title at noon.
#
# The exit commands go to a stand-in interpreter that prints the first line it is given and
# holds the second ("cls") for a few seconds, so the picture with that output stands still
# long enough to be seen.
#
#   bash road_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=support/proof_road_common.sh
source "$(dirname "$0")/support/proof_road_common.sh"
proof_road_setup "$@"

# The time of day vornak starts at; the replay's --clock is the same.
stamp="2026-01-01 12:00:00"
clock=${stamp#* }

cat > interpreter.sh << 'EOF'
#!/bin/sh
# Called as: interpreter.sh /C LINE
if [ "$2" = cls ]; then
  if [ -n "${PROOF_HOLD:-}" ]; then
    : > "$PROOF_MARKER"
    env -u LD_PRELOAD sleep "$PROOF_HOLD"
    rm -f "$PROOF_MARKER"
  fi
else
  printf 'ran %s\n' "$*"
fi
EOF
chmod +x interpreter.sh

echo "--- the road on the simulated host"
COMSPEC=$work/interpreter.sh "$replay" --keys "$keys" --clock "$clock" \
  --shots road --transcript road.txt > /dev/null || fail "vornak-replay failed"
# The closing sequence's own picture, before any command prints.
COMSPEC=/bin/true "$replay" --keys "$keys" --clock "$clock" --shots closing > /dev/null ||
  fail "vornak-replay failed"
echo "$(grep -vc '^END' road.txt) prompts"

echo "--- the road in the real window"
options=()
# The exit commands' output shows late (see proof_road.py --strict-farewell); this makes
# that a failure.
[[ -n "${ROAD_STRICT_EXIT_OUTPUT:-}" ]] && options+=(--strict-farewell)
# The window keeps its first size (960 x 720) unless PROOF_WINDOW_SIZE says otherwise.
[[ -n "${PROOF_WINDOW_SIZE:-}" ]] && options+=(--window-size "$PROOF_WINDOW_SIZE")
frozen_clock "$stamp"
started=$SECONDS
SDL_AUDIODRIVER=dummy COMSPEC=$work/interpreter.sh PROOF_HOLD=3 PROOF_MARKER=$work/holding \
  timeout 280 /usr/bin/python3 "$tools/proof_road.py" --shots road --transcript road.txt --keys "$keys" \
  --title "$tools/../../fixtures/screens/title.png" \
  --closing closing/final.png --farewell road/final.png \
  --farewell-marker "$work/holding" "${options[@]}" --keep "$kept" \
  -- "${frozen[@]}" "$vornak" ||
  fail "the real window differs from the replay (pictures of the step, if any: $kept)"
echo "road test passed in $((SECONDS - started)) s"
