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
set -u

fail() {
  echo "FAIL: $*"
  exit 1
}

if [[ "${1:-}" != --inside ]]; then
  [[ $# -ge 2 && -x "$1" && -x "$2" ]] || fail "usage: $0 <vornak> <vornak-replay>"
  vornak=$(realpath "$1")
  replay=$(realpath "$2")
  for tool in xvfb-run xauth xdotool xwininfo xwd python3; do
    command -v "$tool" > /dev/null || fail "$tool is needed for this test"
  done

  echo "--- no display"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
    timeout 20 "$vornak" > out.txt 2> err.txt)
  status=$?
  [[ $status -eq 1 ]] || fail "without a display the status is $status, not 1"
  [[ $(wc -l < "$work/err.txt") -eq 1 ]] || fail "without a display stderr is not one line: $(cat "$work/err.txt")"
  [[ ! -s "$work/out.txt" ]] || fail "without a display something went to stdout"
  echo "ok: status 1, stderr: $(cat "$work/err.txt")"

  exec timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$vornak" "$replay"
fi

vornak=$2
replay=$3
work=$(mktemp -d)
pid=
watchdog=
cleanup() {
  [[ -n "$pid" ]] && kill -KILL "$pid" 2> /dev/null
  [[ -n "$watchdog" ]] && kill "$watchdog" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
export VORNAK_TOOLS=$tools
cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy  # no sound card needed
unset SDL_VIDEODRIVER

# Picture analysis: xwd dumps of the window, and the replay's paletted PNG shots.
cat > picture.py << 'EOF'
import os, struct, sys, zlib

def load_xwd(path):
    data = open(path, 'rb').read()
    h = struct.unpack('>25I', data[:100])
    header_size, width, height, byte_order = h[0], h[4], h[5], h[7]
    bits_per_pixel, bytes_per_line, ncolors = h[11], h[12], h[19]
    if bits_per_pixel != 32:
        sys.exit('xwd dump with %d bits per pixel' % bits_per_pixel)
    start = header_size + ncolors * 12
    order = '<' if byte_order == 0 else '>'
    return width, height, [
        [p & 0xFFFFFF for p in struct.unpack_from('%s%dI' % (order, width), data, start + y * bytes_per_line)]
        for y in range(height)]

def load_png(path):  # 8-bit paletted, as the replay writes them; gives RGB rows
    data = open(path, 'rb').read()
    pos, idat, palette = 8, b'', []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour_type = struct.unpack('>IIBB', body[:10])
            if (depth, colour_type) != (8, 3):
                sys.exit('%s is not an 8-bit paletted PNG' % path)
        elif kind == b'PLTE':
            palette = [(body[i] << 16) | (body[i + 1] << 8) | body[i + 2] for i in range(0, length, 3)]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, rows, previous = zlib.decompress(idat), [], [0] * width
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], list(line[1:])
        for x in range(width):
            a = row[x - 1] if x else 0
            b, c = previous[x], (previous[x - 1] if x else 0)
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        previous = row
    return width, height, [[palette[i] for i in row] for row in rows]

command = sys.argv[1]
if command == 'colours':  # colours XWD [X0 Y0 X1 Y1]: the colours in the region
    w, h, rows = load_xwd(sys.argv[2])
    x0, y0, x1, y1 = map(int, sys.argv[3:7]) if len(sys.argv) > 3 else (0, 0, w, h)
    seen = set()
    for y in range(y0, min(y1, h)):
        seen.update(rows[y][x0:x1])
    print(' '.join('%06x' % c for c in sorted(seen)))
elif command == 'diff':  # diff XWD XWD: "count x0 y0 x1 y1" of the pixels that differ, or "0"
    _, _, a = load_xwd(sys.argv[2])
    _, _, b = load_xwd(sys.argv[3])
    points = [(x, y) for y in range(len(a)) for x in range(len(a[y])) if a[y][x] != b[y][x]]
    if not points:
        print(0)
    else:
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        print(len(points), min(xs), min(ys), max(xs) + 1, max(ys) + 1)
elif command == 'cells':
    # cells XWD PNG ROW COLUMN COUNT ...: how many picture pixels of those text cells differ
    # between the PNG and the window, each read from the window pixel at the centre of its
    # place in the 4:3 picture (tools/proof_picture.py's layout).
    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    sys.path.insert(0, os.environ['VORNAK_TOOLS'])
    from proof_picture import picture_rectangle
    ww, wh, window = load_xwd(sys.argv[2])
    pw, ph, picture = load_png(sys.argv[3])
    x0, y0, w, h = picture_rectangle(ww, wh)
    cell_height = 8 if ph <= 200 else 16
    shown = lambda v, size, out: (2 * v + 1) * out // (2 * size)
    wrong, args = 0, list(map(int, sys.argv[4:]))
    for row, column, count in zip(args[0::3], args[1::3], args[2::3]):
        for y in range((row - 1) * cell_height, row * cell_height):
            for x in range((column - 1) * 8, (column - 1 + count) * 8):
                if window[y0 + shown(y, ph, h)][x0 + shown(x, pw, w)] != picture[y][x]:
                    wrong += 1
    print(wrong)
elif command == 'place':  # place WIDTH HEIGHT: "x y w h" of the picture in such a window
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
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
  [[ -n "$win" ]] || fail "no window named Devor Vornak"
}

# Waits up to 10 s for vornak to end; sets $status.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2> /dev/null && fail "$1: vornak is still running"
  wait "$pid"
  status=$?
  pid=
  kill "$watchdog" 2> /dev/null
  watchdog=
}

geometry() {
  xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}

shot() { xwd -id "$win" -silent > "$1"; }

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
  shot menu.xwd
  if [[ $(python3 picture.py cells menu.xwd replay/0001.png "${menu_cells[@]}") == 0 ]]; then
    menu=yes
    break
  fi
  sleep 0.25
done
[[ -n "$menu" ]] || fail "the window never showed the main menu"
echo "ok: the main menu, its text pixel for pixel as vornak-replay draws it"

# At the prompt only the cursor changes: it blinks in the cell after "Enter Selection? ",
# row 11, column 42 of the 640 x 200 picture, placed in the window as the layout says.
read -r px py pw ph _ < <(python3 picture.py place "$width" "$height")
blinked=
for i in $(seq 8); do
  shot blink$i.xwd
  sleep 0.11
done
for i in $(seq 7); do
  d=$(python3 picture.py diff blink$i.xwd blink$((i + 1)).xwd)
  [[ "$d" == 0 ]] && continue
  read -r count x0 y0 x1 y1 <<< "$d"
  ((x0 >= px + 41 * 8 * pw / 640 - 1 && x1 <= px + 42 * 8 * pw / 640 + 1)) ||
    fail "something other than the cursor changed: $d"
  ((y0 >= py + 10 * 8 * ph / 200 - 1 && y1 <= py + 11 * 8 * ph / 200 + 1)) ||
    fail "something other than the cursor changed: $d"
  blinked=$d
done
[[ -n "$blinked" ]] || fail "no blinking cursor at the prompt"
echo "ok: the cursor blinks at the prompt (pixels, box: $blinked)"

# Alt+Enter switches to full screen and back (on this server without a window manager the
# window covers the screen by itself), and it is no Enter for the prompt, which would end
# the program.
xdotool key alt+Return
sleep 0.5
xdotool key alt+Return
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "Alt+Enter reached the prompt as Enter"
[[ $(geometry) == "$width $height" ]] || fail "Alt+Enter twice did not return to the same window"
shot menu.xwd
[[ $(python3 picture.py cells menu.xwd replay/0001.png "${menu_cells[@]}") == 0 ]] ||
  fail "the menu changed after Alt+Enter"
echo "ok: Alt+Enter is not a key of the program"

clock_ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep 10
after=$(cpu)
echo "idle CPU at the prompt: $(((after - before) * 1000 / clock_ticks)) ms in 10 s"

echo "--- letterbox"
xdotool windowsize --sync "$win" 1200 600
for _ in $(seq 20); do
  [[ $(geometry) == "1200 600" ]] && break
  sleep 0.1
done
sleep 0.5
shot wide.xwd
# The 763 x 572 picture at 218, 14 with its band of 14 (black in this mode), black beyond.
[[ $(python3 picture.py place 1200 600) == "218 14 763 572 14" ]] || fail "the layout for 1200x600"
[[ $(python3 picture.py colours wide.xwd 0 0 218 600) == 000000 ]] || fail "the left bar is not black"
[[ $(python3 picture.py colours wide.xwd 981 0 1200 600) == 000000 ]] || fail "the right bar is not black"
[[ $(python3 picture.py colours wide.xwd 218 0 981 600) == *ffffff* ]] ||
  fail "the picture is not between the bars"
# The prompt's "?" (row 11, column 40): x from 218 + 312 * 763 / 640, y from 14 + 80 * 2.86.
[[ $(python3 picture.py colours wide.xwd 590 243 600 265) == *ffffff* ]] ||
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
