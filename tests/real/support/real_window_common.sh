# shellcheck shell=bash disable=SC2034
# Shared set-up of the real-window tests that run on X servers of their own
# (tests/real/scaling_test.sh, full_screen_test.sh, window_life_test.sh, ...); sourced, not
# run, so it takes its strictness (set -euo pipefail) from the test. It builds on preamble.sh.
#
# `real_window_setup [--frozen-clock] TOOL... -- <vornak> <vornak-replay>` checks the tools,
# then sets
#   $vornak $replay   absolute paths of the two programs
#   $here $tools      tests/real and tests/real/support
#   $work             a fresh directory, the current one, removed on exit
#   ./window_pixels   built from tests/real/window_pixels.cpp
# and on exit kills everything the test started, its X servers (tests/real/support/x_server.sh) last.
# It also gives check (a step that may fail without ending the test), frozen_vornak and
# frozen_vornak_at_menu.
# With --frozen-clock it skips (status 77) a sanitizer build, which cannot run the faked
# clock.

# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/support source=preamble.sh
source "$(dirname "${BASH_SOURCE[0]}")/preamble.sh"

pids=()
failed=0

# `check WHAT TEST...`: runs the test and says "ok" or "FAIL" with WHAT (after "$part: "
# when $part is set); a failure sets failed=1 and the test goes on.
check() {
  local what=${part:+$part: }$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}

real_window_setup() {
  local frozen= needed=()
  [[ "${1:-}" == --frozen-clock ]] && frozen=yes && shift
  while [[ $# -gt 0 && "$1" != -- ]]; do needed+=("$1") && shift; done
  programs vornak replay "$@"
  if [[ -n "$frozen" && -n "${VORNAK_SANITIZED:-}" ]]; then
    echo "skipped: the window runs under a faked clock, which a sanitizer build cannot take"
    exit 77
  fi
  tools=$support
  needs Xvfb xdotool xwininfo "${CXX:-c++}" "${needed[@]}"
  scratch
  "${CXX:-c++}" -std=c++20 -O2 -o window_pixels "$here/window_pixels.cpp" -lX11 -lpng ||
    fail "cannot build window_pixels"
}

# `frozen_vornak DIR`: vornak in DIR with the wall clock standing still at noon (the
# replay's --clock 12:00:00.00) and no sound card, in the background; adds it to $pids.
frozen_vornak() {
  mkdir -p "$1"
  frozen_clock "2026-01-01 12:00:00" SDL_AUDIODRIVER=dummy
  (cd "$1" && exec "${frozen[@]}" "$vornak" > out.txt 2> err.txt) &
  pids+=($!)
}

# `frozen_vornak_at_menu DIR MENU_SHOT`: frozen_vornak DIR, then waits (40 s at the most)
# until its window shows the main menu as the replay's MENU_SHOT, the cursor after its
# prompt; sets $pid and $win.
frozen_vornak_at_menu() {
  frozen_vornak "$1"
  pid=${pids[-1]}
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1 || true)
  [[ -n "$win" ]] || fail "$1: no window"
  ./window_pixels show "$win" "$2" --cursor 11 42 --timeout 40 > /dev/null ||
    fail "$1: the main menu never came"
}
