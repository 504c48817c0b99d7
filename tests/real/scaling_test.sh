#!/usr/bin/env bash
# The picture at its sizes in the real window, against vornak-replay's shots, pixel by pixel
# (tests/real/window_pixels.cpp):
# - at the default size on a 1920 x 1080 and on a 3840 x 2160 screen the window holds a
#   1280 x 960 and a 2560 x 1920 picture with its band, and the ball's 640 x 480 screens are
#   the replay's shots scaled 2 and 4 times exactly, with nothing blended;
# - the title (320 x 200, its band in the background colour) and the main menu (640 x 200),
#   which 4:3 cannot scale by a whole factor vertically, and every screen at 1000 x 750
#   show each picture pixel with the same weight: every window pixel is the shot filtered
#   by the share of each picture pixel it covers (a block of whole pixels, and at most one
#   blended pixel at each edge).
# The wall clock stands still at noon, as road_test.sh has it, so the pictures are the
# replay's; each screen runs on an X server of its own.
#
#   bash scaling_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source=support/real_window_common.sh
source "$(dirname "$0")/support/real_window_common.sh"
real_window_setup --frozen-clock faketime -- "$@"

# The road: the title, the main menu, B, one question.
printf 'b\nis it going to rain\nq\n' > keys.txt
# (The script runs out at the ball's last key wait, so the replay ends with a status of its
# own: the shots are what counts.)
"$replay" --keys keys.txt --clock 12:00:00.00 --shots shots --transcript transcript.txt > /dev/null ||
  true
[[ -f shots/0003.png ]] || fail "vornak-replay shot no ball"
title=$here/../fixtures/screens/title.png
# The cursor's cell at each prompt: after the prompt's text and its "? ".
cursor() { # N: "ROW COLUMN" of the cursor at the N-th prompt
  awk -v n="$1" 'NR == n { prompt = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", prompt)
    at = ($2 - 1) * 80 + ($3 - 1) + length(prompt) + 2
    print int(at / 80) + 1, at % 80 + 1 }' transcript.txt
}

# screen NAME SCREEN WIDTHxHEIGHT [WINDOW]: the road on a screen of that size, with the
# window at its default size (checked to be WIDTHxHEIGHT) or resized to WINDOW; WHOLE says
# whether the ball's screens must be whole multiples.
screen() {
  local name=$1 size=$2 expected=$3 resize=${4:-} whole=--whole win status=0
  [[ -n "$resize" ]] && whole=
  echo "--- $name: a ${size} screen, the window ${resize:-at its default size}"
  x_server_start "${size}x24"
  frozen_vornak "$name"
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
  [[ -n "$win" ]] || { echo "FAIL: $name: no window"; return 1; }
  local geometry
  geometry=$(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  if [[ -n "$resize" ]]; then
    xdotool windowsize --sync "$win" "${resize%x*}" "${resize#*x}"
  elif [[ "$geometry" != "$expected" ]]; then
    echo "FAIL: $name: the window is $geometry, not $expected"
    return 1
  fi
  xdotool windowmove --sync "$win" 0 0
  xdotool windowfocus --sync "$win"
  step() { # WHAT SHOT [OPTIONS]
    local what=$1 shot=$2
    shift 2
    local keep=()
    # VORNAK_KEEP_SHOTS=DIR keeps what the window showed at each step, for looking at.
    [[ -n "${VORNAK_KEEP_SHOTS:-}" ]] && mkdir -p "$VORNAK_KEEP_SHOTS" &&
      keep=(--keep "$VORNAK_KEEP_SHOTS/$name-$(basename "$shot" .png).png")
    if ./window_pixels show "$win" "$shot" --save "$name" "${keep[@]}" "$@"; then
      echo "ok: $name: $what"
    else
      echo "FAIL: $name: $what (window and expected picture in $name/)"
      status=1
    fi
  }
  step "the title's last picture" "$title" --timeout 40
  # shellcheck disable=SC2046
  step "the main menu" shots/0001.png --cursor $(cursor 1)
  xdotool type --delay 60 b
  xdotool key Return
  # shellcheck disable=SC2046
  step "the ball's question" shots/0002.png $whole --cursor $(cursor 2)
  xdotool type --delay 30 "is it going to rain"
  xdotool key Return
  # shellcheck disable=SC2046
  step "the ball with its answer" shots/0003.png $whole --cursor $(cursor 3)
  kill -KILL "${pids[-1]}" 2> /dev/null || true
  wait "${pids[-1]}" 2> /dev/null || true
  x_servers_stop
  return $status
}

failed=0
screen full-hd 1920x1080 1328x1008 || failed=1
screen four-k 3840x2160 2656x2016 || failed=1
screen odd 1920x1080 "" 1000x750 || failed=1
((failed == 0)) || fail "the window's pictures differ (see above)"
echo "scaling test passed"
