# shellcheck shell=bash disable=SC2034
# Shared set-up of the real-window road tests (tests/real/road_test.sh and
# speaker_road_test.sh); sourced, not run.
#
# After `proof_road_setup <vornak> <vornak-replay>`:
#   $vornak $replay   absolute paths of the two programs
#   $tools            this directory
#   $keys             the road's key script, tools/roads/window_road.txt
#   $work             a fresh directory, the current one, holding answ.dat; removed on exit
#   $kept             where pictures of a failing step go (in the directory the test ran in)
#   DISPLAY           a virtual X server of the test's own (x_server.sh), stopped on exit
# and `frozen_clock STAMP` sets the array $frozen to a command prefix that runs a program with
# the wall clock standing still at the stamp ("YYYY-MM-DD hh:mm:ss[.hh]", UTC) while the
# monotonic clock runs on: vornak takes the time of day only from the wall clock and all of
# its timing from the steady clock, so it runs as usual and seeds from the stamp.

proof_fail() {
  echo "FAIL: $*"
  exit 1
}

proof_road_setup() {
  [[ $# -ge 2 && -x "$1" && -x "$2" ]] || proof_fail "usage: $0 <vornak> <vornak-replay>"
  if [[ -n "${VORNAK_SANITIZED:-}" ]]; then
    # The faked clock must load ahead of everything, which the sanitizers' runtime refuses.
    echo "skipped: the road runs under a faked clock, which a sanitizer build cannot take"
    exit 77
  fi
  vornak=$(realpath "$1")
  replay=$(realpath "$2")
  tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  keys=$(realpath "$tools/../../../tools/roads/window_road.txt")
  # shellcheck source=x_server.sh
  source "$tools/x_server.sh"
  for tool in xdotool xwd convert faketime python3; do
    command -v "$tool" > /dev/null || proof_fail "$tool is needed for this test (scripts/deps.sh)"
  done
  /usr/bin/python3 -c 'import PIL' 2> /dev/null || proof_fail "python3-pil is needed (scripts/deps.sh)"
  kept="$(pwd)/$(basename "$0" .sh)-failure"
  rm -rf "$kept"
  work=$(mktemp -d)
  at_exit 'rm -rf "$work"'
  cd "$work" || exit 1
  # Twelve answers of the plain form: lines ending in CR LF.
  for n in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'Saved answer %d\r\n' "$n"; done > answ.dat
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_DISKAUDIOFILE COMSPEC
  x_server_start 1280x1024x24
}

frozen_clock() {
  frozen=(env TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "$1")
}
