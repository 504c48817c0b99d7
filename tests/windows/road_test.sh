#!/usr/bin/env bash
# vornak.exe in its window under wine on a virtual X server, proven picture for picture
# against the Linux build's vornak-replay, as tests/real/road_test.sh proves the Linux window:
# the title, the main menu, the classic ball's answers (asked twice), the responses menu
# with twelve answers typed, saved to answ.dat and read back from it for the ball, and the
# exit; tools/roads/wine_road.txt is typed with xdotool, each line once its prompt is on
# show, and at each prompt the window's client area, scaled back to the mode's pixels, must
# equal the replay's shot (the blinking cursor aside). Then answ.dat must hold the twelve
# answers as the replay saved them, byte for byte, and vornak.exe must have ended with
# status 0.
#
# The wall clock stands still at noon (libfaketime, under which wine runs as it is), so the
# ball's answers are those of the replay's --clock 12:00:00.00. The exit's command lines run
# in wine's cmd.exe, as they would on Windows.
#
#   bash road_test.sh <build-windows> <wine prefix> <vornak-replay>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=windows_common.sh
source "$here/windows_common.sh"
windows_setup "$@"

stamp="2026-01-01 12:00:00"
keys=$(realpath "$here/../../tools/roads/wine_road.txt")
echo "--- the road on the simulated host"
# The replay saves its answ.dat in a folder of its own, from the same start.
mkdir replay
cp answ.dat replay/
(cd replay && "$replay" --keys "$keys" --clock "${stamp#* }" --shots shots \
  --transcript transcript.txt > /dev/null) || fail "vornak-replay failed"
echo "$(grep -vc '^END' replay/transcript.txt) waits for input"

echo "--- the road in vornak.exe's window"
started=$SECONDS
wine_frozen_clock "$stamp"
timeout 280 /usr/bin/python3 "$support/proof_road.py" --shots replay/shots \
  --transcript replay/transcript.txt --keys "$keys" \
  --title "$here/../fixtures/screens/title.png" \
  --frame-probe "$(windows_frame_probe)" --keep "$kept" \
  -- "${frozen[@]}" "$wine" "$vornak_exe" ||
  fail "the window differs from the replay (pictures of the step, if any: $kept)"
cmp answ.dat replay/answ.dat || fail "answ.dat differs from the replay's: $(od -c answ.dat | head)"
echo "ok: answ.dat as the replay saved it ($(wc -c < answ.dat) bytes)"
echo "road test passed in $((SECONDS - started)) s"
