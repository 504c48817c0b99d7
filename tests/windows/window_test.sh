#!/usr/bin/env bash
# vornak.exe under wine, as on a Windows machine without a sound card, on a virtual X server:
# - a bad option: one line naming it and the hint, status 2, no window; --version answers
#   in the terminal it was started from;
# - no sound device (this machine has none, and wine finds no audio endpoint): one line of
#   its own on stderr, and the program goes on to the main menu's prompt, whose text is
#   the replay's pixel for pixel (the program's trace says when the prompt is up);
# - at the prompt it burns next to no CPU (printed; bench/ measures it);
# - closing the window with the close button of its frame ends it with status 0;
# - a VORNAK_TRACE onto a full device (Z:\dev\full) or into a folder that is not there is
#   told once on stderr with its cause; the program goes on to its exit (the played "x" at
#   the main menu, in its recording) and ends with status 1.
#
#   bash window_test.sh <build-windows> <wine prefix> <vornak-replay>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=windows_common.sh
source "$here/windows_common.sh"
windows_setup "$@"

# Wine's own ALSA back end writes its library's complaints about the missing card to the
# same stderr; they are wine's, not the program's, and a Windows machine has no such lines.
own_lines() { grep -v '^ALSA lib ' "$1" | tr -d '\r' || true; }

echo "--- a bad option"
status=0
"$wine" "$vornak_exe" --no-such-option > out.txt 2> err.txt || status=$?
[[ $status -eq 2 ]] || fail "a bad option: status $status, not 2"
mapfile -t lines < <(own_lines err.txt)
[[ ${#lines[@]} -eq 2 && "${lines[0]}" == "vornak: unknown option '--no-such-option'" &&
  "${lines[1]}" == "Try 'vornak --help'." ]] || fail "a bad option: stderr is: ${lines[*]}"
[[ ! -s out.txt ]] || fail "a bad option: something went to stdout"
xdotool search --name '^Devor Vornak$' > /dev/null && fail "a bad option opened a window"
echo "ok: status 2, ${lines[0]}"
version=$(sed -n 's/^project(vornak VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
[[ $("$wine" "$vornak_exe" --version | tr -d '\r') == "vornak $version" ]] ||
  fail "--version does not say vornak $version"
echo "ok: --version says vornak $version"

echo "--- a trace that cannot be written"
printf 'x\n' > exit.keys
for trace in 'Z:\dev\full' 'missing\trace.txt'; do
  status=0
  VORNAK_TRACE=$trace timeout -k 5 120 "$wine" "$vornak_exe" --record exit.rec --play exit.keys \
    > out.txt 2> err.txt || status=$?
  mapfile -t lines < <(own_lines err.txt | grep -v '^vornak: no usable sound device')
  cause="No space left on device"
  [[ $trace == Z:* ]] || cause="No such file or directory"
  [[ ${#lines[@]} -eq 1 && "${lines[0]}" == "vornak: cannot write the trace '$trace': $cause" ]] ||
    fail "VORNAK_TRACE=$trace: stderr is: ${lines[*]}"
  tr -d '\r' < exit.rec | grep -qx x || fail "VORNAK_TRACE=$trace: the played x never reached the menu"
  [[ $status -eq 1 ]] || fail "VORNAK_TRACE=$trace: status $status, not 1"
  echo "ok: VORNAK_TRACE=$trace: ${lines[0]}, status 1"
done

echo "--- no sound device, to the main menu"
printf 'q\n' > keys.txt
"$replay" --keys keys.txt --shots replay > /dev/null || fail "vornak-replay failed"
VORNAK_TRACE=trace.txt "$wine" "$vornak_exe" > out.txt 2> err.txt &
pid=$!
at_exit "kill -KILL $pid 2> /dev/null"
win=$(timeout 30 xdotool search --sync --name '^Devor Vornak$' | head -1)
[[ -n "$win" ]] || fail "no window named Devor Vornak: $(own_lines err.txt)"
for _ in $(seq 300); do
  grep -q ' Enter Selection$' trace.txt 2> /dev/null && break
  kill -0 "$pid" 2> /dev/null || fail "vornak.exe ended before the menu: $(own_lines err.txt)"
  sleep 0.1
done
grep -q ' Enter Selection$' trace.txt || fail "the main menu's prompt never came"
mapfile -t lines < <(own_lines err.txt)
[[ ${#lines[@]} -eq 1 && "${lines[0]}" == "vornak: no usable sound device"* ]] ||
  fail "without a sound device stderr is not one line: ${lines[*]}"
echo "ok: one line: ${lines[0]}"
frame=$(eval "$(windows_frame_probe)" | tr -d '\r')
read -r left top right bottom <<< "$frame"
menu_cells=(6 30 4 7 25 35 8 25 18 9 25 17 10 25 15 11 25 17)
VORNAK_TOOLS=$support /usr/bin/python3 - "$win" "$left" "$top" "$right" "$bottom" \
  replay/0001.png "${menu_cells[@]}" << 'EOF' || fail "the window does not show the main menu"
# The menu's text cells in the client area, as tests/real/window_test.sh reads them.
import os, sys, time
sys.dont_write_bytecode = True
sys.path.insert(0, os.environ['VORNAK_TOOLS'])
import proof_picture
window, frame, shot = sys.argv[1], tuple(map(int, sys.argv[2:6])), sys.argv[6]
cells = list(map(int, sys.argv[7:]))
picture = proof_picture.load_shot(shot)
for attempt in range(40):
    dump = proof_picture.dump_window(window, frame)
    wrong = proof_picture.cells_differing(dump, picture, cells)
    if wrong == 0:
        print('ok: the main menu in a %dx%d client area, its text as vornak-replay draws it'
              % (dump.width, dump.height))
        sys.exit(0)
    time.sleep(0.25)
print('pixels of the menu that differ: %d' % wrong)
sys.exit(1)
EOF

# The program's own process: wine runs it in the process started for it.
echo "idle CPU at the prompt: $(cpu_ms "$pid" 10) ms in 10 s"

echo "--- the frame's close button"
read -r x y width _ < <(xwininfo -id "$win" |
  awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
       /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
# The close button is the last of the title bar's, at its right end.
xdotool mousemove --sync $((x + width - right - 8)) $((y + top / 2 + 1)) click 1
await_end "$pid" 10 || fail "the window's close button did not end vornak.exe"
[[ $status -eq 0 ]] || fail "closing the window: status $status, not 0"
echo "ok: closed by its close button, status 0"
echo "window test passed"
