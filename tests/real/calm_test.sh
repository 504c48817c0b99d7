#!/usr/bin/env bash
# vornak --calm in its window, on an X server of its own: through the title, whose background
# steps through all sixteen colours, the window never shows a bright background; without
# --calm it does. The background still changes (dark shades of the same colours), and the
# main menu keeps its black and white.
#   bash calm_test.sh <vornak> <vornak-replay>
# VORNAK_CALM_SHOTS=DIR keeps the title's window pictures there.
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak replay -- "$@"
keep=${VORNAK_CALM_SHOTS:-}
[[ -n "$keep" ]] && keep=$(realpath -m "$keep") && mkdir -p "$keep"

scratch
x_server_start 1280x1024x24
export SDL_AUDIODRIVER=none HOME=$work/home XDG_CONFIG_HOME=$work/config
unset SDL_VIDEODRIVER COMSPEC
mkdir -p "$HOME"

# Pictures of the window through the title: NAME then vornak's options.
title_shots() {
  local name=$1
  shift
  mkdir -p "$name"
  VORNAK_TRACE=$name/trace.txt "$vornak" "$@" > /dev/null 2>&1 &
  local pid=$!
  local window
  window=$(xdotool search --sync --name '^Devor Vornak$' | head -1)
  for n in $(seq -w 1 16); do
    xwd -id "$window" -silent > "$name/$n.xwd" 2> /dev/null || true
    sleep 0.2
  done
  # At the menu's prompt: its picture, then the end.
  for _ in $(seq 200); do
    [[ -s "$name/trace.txt" ]] && break
    sleep 0.05
  done
  sleep 0.3
  xwd -id "$window" -silent > "$name/menu.xwd"
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  for shot in "$name"/*.xwd; do
    convert "xwd:$shot" "${shot%.xwd}.png" 2> /dev/null && rm "$shot"
  done
}

title_shots plain
title_shots calm --calm
[[ -n "$keep" ]] && cp calm/*.png "$keep/" 2> /dev/null

# The share of each picture's pixels brighter than the darkest shades allow (a level above
# 65 of 255), and its most common colour.
/usr/bin/python3 - plain calm << 'PY' > shares.txt
import glob, sys
from PIL import Image
for name in sys.argv[1:]:
    for path in sorted(glob.glob(f"{name}/[0-9]*.png")):
        image = Image.open(path).convert("RGB")
        counts = image.getcolors(image.width * image.height)
        total = sum(n for n, _ in counts)
        bright = sum(n for n, colour in counts if max(colour) > 65)
        common = max(counts)[1]
        print(name, path, f"{bright / total:.3f}", "%02x%02x%02x" % common)
PY
plain_most=$(awk '$1 == "plain" { if ($3 > m) m = $3 } END { print m + 0 }' shares.txt)
calm_most=$(awk '$1 == "calm" { if ($3 > m) m = $3 } END { print m + 0 }' shares.txt)
calm_backgrounds=$(awk '$1 == "calm" { print $4 }' shares.txt | sort -u | wc -l)
echo "brightest title picture: $plain_most of the window bright without --calm, $calm_most with it"
awk "BEGIN { exit !($plain_most > 0.5) }" || fail "the plain title never showed a bright background"
awk "BEGIN { exit !($calm_most < 0.5) }" || fail "the calm title showed a bright background"
((calm_backgrounds >= 3)) || fail "the calm background did not change ($calm_backgrounds colours)"
echo "ok: the calm background took $calm_backgrounds dark colours"

# The menu, black and white, keeps its white: only the background is ever darkened. (Its
# 200 rows are scaled smoothly between whole window rows, so greys come between.)
/usr/bin/python3 - calm/menu.png << 'PY' || fail "the calm menu is not black and white"
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
colours = {colour for _, colour in image.getcolors(image.width * image.height)}
greys = all(r == g == b for r, g, b in colours)
sys.exit(0 if greys and {(0, 0, 0), (255, 255, 255)} <= colours else 1)
PY
echo "ok: the calm menu is black and white"
