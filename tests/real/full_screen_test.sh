#!/usr/bin/env bash
# Full screen and back in the real window, with and without a window manager:
# - on a bare X server (a kiosk, `startx vornak`) F11 and Alt+Enter make the window cover
#   the 1920 x 1080 screen, with the picture laid out for that size, and bring back the
#   window it was: size and place;
# - under openbox (Debian's), from a normal window and from a maximised one: full screen,
#   then back to the same size and place, maximised again if it was, and the window's own
#   size kept for when it is no longer maximised.
# At every step the main menu in the window is proven against vornak-replay's shot, pixel by
# pixel (tests/real/window_pixels.cpp). Each part runs on an X server of its own.
#
#   bash full_screen_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source=support/real_window_common.sh
source "$(dirname "$0")/support/real_window_common.sh"
real_window_setup --frozen-clock openbox xprop faketime python3 -- "$@"

printf 'q\n' > keys.txt
"$replay" --keys keys.txt --clock 12:00:00.00 --shots shots > /dev/null
[[ -f shots/0001.png ]] || fail "vornak-replay shot no menu"
menu=shots/0001.png
cursor=(--cursor 11 42)  # after "Enter Selection? "

# "W H X Y" of the window, and its window manager state.
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h, x, y }'
}
state() { xprop -id "$win" _NET_WM_STATE | sed 's/.*= *//'; }
# Waits up to 5 s for the geometry (and the state, if given) to be as expected.
becomes() { # "W H X Y" [STATE]
  for _ in $(seq 50); do
    if [[ "$(geometry)" == "$1" ]] && { [[ $# -lt 2 ]] || [[ "$(state)" == "$2" ]]; }; then return 0; fi
    sleep 0.1
  done
  echo "  the window is $(geometry) ($(state)), not $1${2:+ ($2)}"
  return 1
}
shows_menu() { ./window_pixels show "$win" "$menu" "${cursor[@]}" --timeout 10 --save "$part" > /dev/null; }
press() { # KEY: typed into the window, which has the focus
  if [[ -n "$manager" ]]; then
    xdotool windowactivate --sync "$win"
  else
    xdotool windowfocus --sync "$win"
  fi
  xdotool key "$1"
}

start() {
  frozen_vornak_at_menu "$part" "$menu"
}
finish() {
  check "still running: none of these keys reached the program" kill -0 "$pid"
  # (Gone already if a key reached it: the check above said so.)
  kill -TERM "$pid" || true
  wait "$pid" 2> /dev/null || true
  x_servers_stop
}

echo "--- no window manager"
part=bare manager=
x_server_start 1920x1080x24
start
xdotool windowmove --sync "$win" 100 50
normal=$(geometry)
check "the window at its default size, moved to 100, 50" test "$normal" == "1328 1008 100 50"
for keys in "F11 F11" "alt+Return alt+Return" "F11 alt+Return"; do
  read -r on off <<< "$keys"
  press "$on"
  check "$on covers the screen" becomes "1920 1080 0 0"
  check "the menu laid out for 1920 x 1080" shows_menu
  press "$off"
  check "$off brings back the same window" becomes "$normal"
  check "the menu laid out for the window again" shows_menu
done
finish

echo "--- openbox"
part=openbox manager=openbox
x_server_start 1920x1080x24
x_window_manager
start
normal=$(geometry)
check "the window at its default size" test "${normal% * *}" == "1328 1008"
press F11
check "F11 makes it full screen" becomes "1920 1080 0 0" "_NET_WM_STATE_FULLSCREEN"
check "the menu laid out for 1920 x 1080" shows_menu
press F11
check "F11 brings back the same window" becomes "$normal" ""
check "the menu as before" shows_menu

python3 "$tools/x_window_state.py" "$win" add
maximised_state="_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ"
for _ in $(seq 50); do [[ "$(state)" == "$maximised_state" ]] && break; sleep 0.1; done
maximised=$(geometry)
check "maximised ($maximised)" test "$(state)" == "$maximised_state"
press alt+Return
check "Alt+Enter makes it full screen" becomes "1920 1080 0 0" "_NET_WM_STATE_FULLSCREEN"
check "the menu laid out for 1920 x 1080" shows_menu
press alt+Return
check "Alt+Enter brings it back maximised" becomes "$maximised" "$maximised_state"
check "the menu laid out for the maximised window" shows_menu
python3 "$tools/x_window_state.py" "$win" remove
check "no longer maximised, it has its own size and place again" becomes "$normal" ""
check "the menu as at first" shows_menu
finish

((failed == 0)) || fail "full screen did not come back as it should (see above)"
echo "full screen test passed"
