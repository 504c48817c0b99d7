#!/usr/bin/env bash
# Alt+Enter switches full screen and never types an Enter, however fast it comes and however
# its keys interleave: bursts sent through XTest (xdotool) at the main menu's prompt, where a
# stray Enter would be an empty reply and end the program. After each burst the program is
# still running and the window shows the main menu with nothing typed, pixel for pixel as
# vornak-replay shows it; then q and Enter end it, so the keyboard still works. On a bare X
# server and under openbox, each on a server of its own.
#
#   bash alt_enter_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source=support/real_window_common.sh
source "$(dirname "$0")/support/real_window_common.sh"
real_window_setup --frozen-clock openbox xprop faketime -- "$@"

printf 'q\n' > keys.txt
"$replay" --keys keys.txt --clock 12:00:00.00 --shots shots > /dev/null
[[ -f shots/0001.png ]] || fail "vornak-replay shot no menu"
menu=shots/0001.png
cursor=(--cursor 11 42)  # after "Enter Selection? "

shows_menu() { ./window_pixels show "$win" "$menu" "${cursor[@]}" --timeout 10 > /dev/null; }
still_at_the_menu() { kill -0 "$pid" 2> /dev/null && shows_menu; }
focus() {
  if [[ -n "$manager" ]]; then
    xdotool windowactivate --sync "$win"
  else
    xdotool windowfocus --sync "$win"
  fi
}
repeat() { # N WORD...: the words N times over
  local n=$1 i
  shift
  for ((i = 0; i < n; i++)); do printf '%s ' "$@"; done
}
settle() { sleep 1.5; }  # the last switch done, the window laid out again

# Each burst switches full screen an even number of times, so the window is back as it was.
bursts() {
  focus
  # shellcheck disable=SC2046
  xdotool key --delay 12 $(repeat 100 alt+Return)
  settle
  check "100 Alt+Enter at 12 ms intervals typed no Enter" still_at_the_menu
  focus
  # Alt goes up before Enter does.
  # shellcheck disable=SC2046
  xdotool $(repeat 30 keydown Alt_L keydown Return keyup Alt_L keyup Return sleep 0.012)
  settle
  check "Alt+Enter with Alt let go first, 30 times, typed no Enter" still_at_the_menu
  focus
  # Enter held on past Alt: its repeats, if the server makes them, are still the chord's.
  xdotool keydown Alt_L keydown Return sleep 0.7 keyup Alt_L sleep 0.7 keyup Return \
    sleep 0.2 keydown Alt_L keydown Return sleep 0.7 keyup Alt_L sleep 0.7 keyup Return
  settle
  check "Enter held on after Alt went up typed no Enter" still_at_the_menu
  focus
  xdotool type --delay 60 q
  xdotool key Return
  status=
  for _ in $(seq 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$pid" 2> /dev/null; then
    status=0
    wait "$pid" || status=$?
  fi
  check "q and Enter then ended it: status ${status:-none}" test "${status:-x}" == 0
}

for manager in "" openbox; do
  part=${manager:-bare}
  echo "--- $part"
  x_server_start 1280x1024x24
  [[ -n "$manager" ]] && x_window_manager
  frozen_vornak_at_menu "$part" "$menu"
  bursts
  kill -KILL "$pid" 2> /dev/null || true  # (ended already when the test passed)
  x_servers_stop
done

((failed == 0)) || fail "Alt+Enter reached the program (see above)"
echo "Alt+Enter test passed"
