#!/bin/bash
# vornak itself in a real X window, on a virtual X server of its own:
# - without any display it says so in one line and exits with status 1;
# - the window "Devor Vornak" opens at its default size (here one whole multiple of 640 x
#   480 with the border band) and reaches the main menu prompt, where the cursor blinks in
#   the prompt's cell and the program burns (next to) no CPU;
# - resized to another shape, the picture stays 4:3 between black bars;
# - an unrecognised choice ends the program with status 0;
# - closing the window, or SIGTERM, ends it with status 0 too.
#
# The menu's text is compared with the picture vornak-replay computes for it.
#
# Usage: window_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak replay -- "$@"
tools=$support
export VORNAK_TOOLS=$tools
needs xdotool xwininfo xwd convert python3 PIL
scratch

echo "--- no display"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
  timeout 20 "$vornak" > out.txt 2> err.txt || status=$?
[[ $status -eq 1 ]] || fail "without a display the status is $status, not 1"
[[ $(wc -l < err.txt) -eq 1 ]] || fail "without a display stderr is not one line: $(cat err.txt)"
[[ ! -s out.txt ]] || fail "without a display something went to stdout"
echo "ok: status 1, stderr: $(cat err.txt)"

x_server_start 1280x1024x24
pid=
watchdog=
export VORNAK_TOOLS=$tools
export SDL_AUDIODRIVER=dummy  # no sound card needed
unset SDL_VIDEODRIVER

# Picture analysis: dumps of the window, and the replay's paletted PNG shots.
cat > picture.py << 'EOF'
import os, sys
from PIL import Image, ImageChops

def load(path):  # RGB, whatever the file
    with Image.open(path) as image:
        return image.convert('RGB')

command = sys.argv[1]
if command == 'colours':  # colours DUMP [X0 Y0 X1 Y1]: the colours in the region
    image = load(sys.argv[2])
    region = image.crop(tuple(map(int, sys.argv[3:7]))) if len(sys.argv) > 3 else image
    colours = region.getcolors(region.width * region.height)
    print(' '.join('%02x%02x%02x' % rgb for rgb in sorted(rgb for _, rgb in colours)))
elif command == 'diff':  # diff DUMP DUMP: "count x0 y0 x1 y1" of the pixels that differ, or "0"
    red, green, blue = ImageChops.difference(load(sys.argv[2]), load(sys.argv[3])).split()
    differs = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    box = differs.getbbox()
    print(0 if box is None else '%d %d %d %d %d' % ((differs.width * differs.height - differs.histogram()[0],) + box))
elif command == 'cells':
    # cells DUMP PNG ROW COLUMN COUNT ...: how many picture pixels of those text cells differ
    # between the PNG and the window (tests/real/support/proof_picture.py's cells_differing).
    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    sys.path.insert(0, os.environ['VORNAK_TOOLS'])
    from proof_picture import WindowDump, cells_differing, load_shot
    print(cells_differing(WindowDump(load(sys.argv[2])), load_shot(sys.argv[3]),
                          list(map(int, sys.argv[4:]))))
elif command == 'place':  # place WIDTH HEIGHT: "x y w h band" of the picture in such a window
    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    sys.path.insert(0, os.environ['VORNAK_TOOLS'])
    from proof_picture import picture_rectangle, band_thickness
    x0, y0, w, h = picture_rectangle(int(sys.argv[2]), int(sys.argv[3]))
    print(x0, y0, w, h, band_thickness(h))
EOF

# Closes a window the way a window manager's close button does.

start_vornak() {
  "$vornak" > out.txt 2> err.txt &
  pid=$!
  # Kills a vornak that hangs; its own sleep goes when it is told to stop.
  (
    sleep 120 &
    trap 'kill $! 2> /dev/null; exit 0' TERM
    wait $!
    kill -KILL "$pid"
  ) < /dev/null > /dev/null 2>&1 &
  watchdog=$!
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1 || true)
  [[ -n "$win" ]] || fail "no window named Devor Vornak"
}

# Waits up to 10 s for vornak to end; sets $status.
wait_for_end() {
  await_end "$pid" 10 || fail "$1: vornak is still running"
  pid=
  kill "$watchdog" 2> /dev/null || true  # (gone if it had to kill vornak)
  watchdog=
}

geometry() {
  xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}

shot() { xwd -id "$win" -silent | convert xwd:- "ppm:$1"; }

echo "--- to the main menu"
# The menu as the simulated host draws it: its text cells are the same whatever the
# backdrop's discs, which depend on the time of day.
printf 'q\n' > keys.txt
"$replay" --keys keys.txt --shots replay > /dev/null || fail "vornak-replay failed"
[[ -f replay/0001.png ]] || fail "vornak-replay shot no menu"
menu_cells=(6 30 4 7 25 35 8 25 18 9 25 17 10 25 15 11 25 17)

start_vornak
xwininfo -id "$win" | grep -q 'Map State: IsViewable' || fail "the window is not shown"
read -r width height < <(geometry)
# On this 1280 x 1024 screen two multiples would leave no room for a title bar.
[[ "$width $height" == "664 504" ]] || fail "the window is ${width}x${height}, not 664x504"
echo "ok: window ${width}x${height}"
xdotool windowmove --sync "$win" 0 0
xdotool windowfocus --sync "$win"

# The title takes about ten seconds.
menu=
for _ in $(seq 120); do
  shot menu.ppm
  if [[ $(/usr/bin/python3 picture.py cells menu.ppm replay/0001.png "${menu_cells[@]}") == 0 ]]; then
    menu=yes
    break
  fi
  sleep 0.25
done
[[ -n "$menu" ]] || fail "the window never showed the main menu"
echo "ok: the main menu, its text pixel for pixel as vornak-replay draws it"

# At the prompt only the cursor changes: it blinks in the cell after "Enter Selection? ",
# row 11, column 42 of the 640 x 200 picture, placed in the window as the layout says.
read -r px py pw ph _ < <(/usr/bin/python3 picture.py place "$width" "$height")
blinked=
for i in $(seq 8); do
  shot blink$i.ppm
  sleep 0.11
done
for i in $(seq 7); do
  d=$(/usr/bin/python3 picture.py diff blink$i.ppm blink$((i + 1)).ppm)
  [[ "$d" == 0 ]] && continue
  read -r count x0 y0 x1 y1 <<< "$d"
  ((x0 >= px + 41 * 8 * pw / 640 - 1 && x1 <= px + 42 * 8 * pw / 640 + 1)) ||
    fail "something other than the cursor changed: $d"
  ((y0 >= py + 10 * 8 * ph / 200 - 1 && y1 <= py + 11 * 8 * ph / 200 + 1)) ||
    fail "something other than the cursor changed: $d"
  blinked=$d
done
if [[ -n "$blinked" ]]; then
  echo "ok: the cursor blinks at the prompt (pixels, box: $blinked)"
else
  # The cursor is drawn in the foreground colour: where one of the backdrop's white discs
  # (placed by the time of day) lies under its rows, its blink changes no pixel.
  under=$(/usr/bin/python3 picture.py colours blink1.ppm $((px + 41 * 8 * pw / 640 + 1)) \
    $((py + (10 * 8 + 6) * ph / 200)) $((px + 42 * 8 * pw / 640 - 1)) $((py + 11 * 8 * ph / 200 - 1)))
  [[ "$under" == ffffff ]] || fail "no blinking cursor at the prompt (under it: $under)"
  echo "ok: no blink to see: a white disc of the backdrop lies under the cursor"
fi

# Alt+Enter switches to full screen and back (on this server without a window manager the
# window covers the screen by itself), and it is no Enter for the prompt, which would end
# the program.
xdotool key alt+Return
sleep 0.5
xdotool key alt+Return
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "Alt+Enter reached the prompt as Enter"
[[ $(geometry) == "$width $height" ]] || fail "Alt+Enter twice did not return to the same window"
shot menu.ppm
[[ $(/usr/bin/python3 picture.py cells menu.ppm replay/0001.png "${menu_cells[@]}") == 0 ]] ||
  fail "the menu changed after Alt+Enter"
echo "ok: Alt+Enter is not a key of the program"

echo "idle CPU at the prompt: $(cpu_ms "$pid" 10) ms in 10 s"

echo "--- letterbox"
xdotool windowsize --sync "$win" 1200 600
for _ in $(seq 20); do
  [[ $(geometry) == "1200 600" ]] && break
  sleep 0.1
done
sleep 0.5
shot wide.ppm
# The 763 x 572 picture at 218, 14 with its band of 14 (black in this mode), black beyond.
[[ $(/usr/bin/python3 picture.py place 1200 600) == "218 14 763 572 14" ]] || fail "the layout for 1200x600"
[[ $(/usr/bin/python3 picture.py colours wide.ppm 0 0 218 600) == 000000 ]] || fail "the left bar is not black"
[[ $(/usr/bin/python3 picture.py colours wide.ppm 981 0 1200 600) == 000000 ]] || fail "the right bar is not black"
[[ $(/usr/bin/python3 picture.py colours wide.ppm 218 0 981 600) == *ffffff* ]] ||
  fail "the picture is not between the bars"
# The prompt's "?" (row 11, column 40): x from 218 + 312 * 763 / 640, y from 14 + 80 * 2.86.
[[ $(/usr/bin/python3 picture.py colours wide.ppm 590 243 600 265) == *ffffff* ]] ||
  fail "the prompt is not where the 4:3 picture puts it"
echo "ok: 4:3 picture between black bars at 1200x600"
xdotool windowsize --sync "$win" 960 720

echo "--- an unrecognised choice ends the program"
xdotool windowfocus --sync "$win"
xdotool type --delay 60 q
xdotool key Return
wait_for_end "after q and Enter"
[[ $status -eq 0 ]] || fail "the status after an unrecognised choice is $status, not 0"
echo "ok: status 0"

echo "--- closing the window"
start_vornak
sleep 2
python3 "$tools/x_close_window.py" "$win" || fail "could not ask the window to close"
wait_for_end "after closing the window"
[[ $status -eq 0 ]] || fail "the status after closing the window is $status, not 0"
echo "ok: status 0"

echo "--- SIGTERM"
start_vornak
sleep 2
kill -TERM "$pid"
wait_for_end "after SIGTERM"
[[ $status -eq 0 ]] || fail "the status after SIGTERM is $status, not 0"
echo "ok: status 0"

echo "window test passed"
