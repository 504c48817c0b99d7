#!/usr/bin/env bash
# The include check passes on the tree as it is, and fails, naming the line, on each kind of
# include that would breach the layers of the core or the wall between the hosts.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tools/check/check_includes.py
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

/usr/bin/python3 "$check" "$root/src" || { echo "FAIL: the tree itself breaks the rules"; exit 1; }

failures=0
# FILE (under src/) and the include line to add to it.
expect_refused() {
  rm -rf "$scratch/src"
  cp -r "$root/src" "$scratch/src"
  printf '%s\n' "$2" >>"$scratch/src/$1"
  local out
  if out=$(/usr/bin/python3 "$check" "$scratch/src"); then
    echo "FAIL: '$2' in $1 was not refused"
    failures=$((failures + 1))
  elif ! grep -qF "$1" <<<"$out"; then
    echo "FAIL: '$2' in $1 was refused without naming the file: $out"
    failures=$((failures + 1))
  else
    echo "ok: $out"
  fi
}
expect_refused runtime/screen/display.cpp '#include <unistd.h>'
expect_refused screens/title.cpp '#include <SDL.h>'
expect_refused screens/responses/answers_file.cpp '#include <png.h>'
expect_refused screens/ball/ball.cpp '#include <fstream>'
expect_refused screens/custom/custom_menu.cpp '#include "host/sdl/sdl_host.h"'
expect_refused host/sim/sim_host.cpp '#include "runtime/sound/sound_player.h"'
expect_refused host/sdl/sdl_host.cpp '#include "program/program_end.h"'
expect_refused host/web/web_screen.cpp '#include "host/sdl/sdl_screen.h"'
expect_refused host/sim/sim_host.cpp '#include "host/web/web_keys.h"'
expect_refused runtime/console.cpp '#include "screens/frame_screens.h"'
expect_refused runtime/sound/sound.cpp '#include "program/program_state.h"'
expect_refused program/program_end.cpp '#include "screens/ball/ball_screens.h"'
exit $((failures > 0))
