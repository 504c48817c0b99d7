# shellcheck shell=bash disable=SC2034
# Shared set-up of the real-window road tests (tests/real/road_test.sh and
# speaker_road_test.sh); sourced, not run, so it takes its strictness (set -euo pipefail) from
# the test. It builds on preamble.sh.
#
# After `proof_road_setup <vornak> <vornak-replay>`:
#   $vornak $replay   absolute paths of the two programs
#   $tools            this directory
#   $keys             the road's key script, tools/roads/window_road.txt
#   $work             a fresh directory, the current one, holding answ.dat; removed on exit
#   $kept             where pictures of a failing step go (in the directory the test ran in)
#   DISPLAY           a virtual X server of the test's own (x_server.sh), stopped on exit
# and the preamble's `frozen_clock STAMP` sets the array $frozen to a command prefix that runs a program with
# the wall clock standing still at the stamp ("YYYY-MM-DD hh:mm:ss[.hh]", UTC) while the
# monotonic clock runs on: vornak takes the time of day only from the wall clock and all of
# its timing from the steady clock, so it runs as usual and seeds from the stamp.

# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/support source=preamble.sh
source "$(dirname "${BASH_SOURCE[0]}")/preamble.sh"

proof_road_setup() {
  programs vornak replay -- "$@"
  if [[ -n "${VORNAK_SANITIZED:-}" ]]; then
    # The faked clock must load ahead of everything, which the sanitizers' runtime refuses.
    echo "skipped: the road runs under a faked clock, which a sanitizer build cannot take"
    exit 77
  fi
  tools=$support
  keys=$(realpath "$tools/../../../tools/roads/window_road.txt")
  needs xdotool xwd convert faketime python3 PIL
  kept="$ran_in/$(basename "$0" .sh)-failure"
  rm -rf "$kept"
  scratch
  # Twelve answers of the plain form: lines ending in CR LF.
  for n in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'Saved answer %d\r\n' "$n"; done > answ.dat
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_DISKAUDIOFILE COMSPEC
  x_server_start 1280x1024x24
}

