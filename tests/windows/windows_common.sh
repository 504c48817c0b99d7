# shellcheck shell=bash disable=SC2034
# Shared set-up of the tests of the Windows build under wine (tests/windows/*_test.sh, run by
# the Linux build's CTest); sourced, not run, so it takes its strictness (set -euo pipefail)
# from the test. It builds on tests/real/support/preamble.sh.
#
# `windows_setup <build-windows> <wine prefix> <vornak-replay> [--no-x]` checks the tools,
# then sets
#   $windows_build          the Windows build folder (scripts/windows.sh package fills it)
#   $vornak_exe $replay_exe its two programs, $package its package/ folder
#   $replay                 the Linux build's vornak-replay
#   $here $support          tests/windows and tests/real/support
#   $work                   a fresh folder, the current one, holding twelve answers in
#                           answ.dat; removed on exit
#   $kept                   where pictures of a failing step go (in the folder the test ran in)
#   $probe                  tests/windows/windows_probe.cpp, built for Windows, in $work
#   DISPLAY                 a virtual X server of the test's own (x_server.sh), but
#                           with --no-x
#   WINEPREFIX $wine ...    a copy of the prefix of its own (wine_prefix.sh), with its
#                           wine server already running
# and on exit ends all of it. Without the Windows build it skips (status 77), saying how to
# make it, unless VORNAK_WINDOWS_REQUIRED is set (as CI sets it): then that fails.

# shellcheck source-path=SCRIPTDIR source=../real/support/preamble.sh
source "$(dirname "${BASH_SOURCE[0]}")/../real/support/preamble.sh"

windows_setup() {
  [[ $# -ge 3 ]] || fail "usage: $0 <build-windows> <wine prefix> <vornak-replay>"
  windows_build=$(realpath -m "$1")
  local template=$2
  replay=$(realpath "$3")
  vornak_exe=$windows_build/vornak.exe
  replay_exe=$windows_build/vornak-replay.exe
  package=$windows_build/package
  if [[ -n "${VORNAK_SANITIZED:-}" ]]; then
    echo "skipped: the Windows programs are the same whatever the Linux build; the plain suite runs this"
    exit 77
  fi
  if [[ ! -f "$vornak_exe" || ! -f "$replay_exe" || ! -d "$package" ]]; then
    local missing="no Windows build in $windows_build (bash scripts/windows.sh package makes it)"
    [[ -n "${VORNAK_WINDOWS_REQUIRED:-}" ]] && fail "$missing"
    echo "skipped: $missing"
    exit 77
  fi
  needs xdotool xwd convert faketime Xvfb x86_64-w64-mingw32-g++-posix PIL
  # shellcheck source-path=SCRIPTDIR source=../real/support/wine_prefix.sh
  source "$support/wine_prefix.sh"
  kept="$ran_in/$(basename "$0" .sh)-failure"
  rm -rf "$kept"
  scratch
  # Twelve answers of the plain form: lines ending in CR LF.
  for n in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'Saved answer %d\r\n' "$n"; done > answ.dat
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_DISKAUDIOFILE COMSPEC VORNAK_TRACE
  [[ "${4:-}" == --no-x ]] || x_server_start 1280x1024x24
  wine_session "$template"
  x86_64-w64-mingw32-g++-posix -std=c++20 -municode -O1 -o windows_probe.exe \
    "$here/windows_probe.cpp" -lversion -lgdi32 -static || fail "cannot build windows_probe.exe"
  probe=$work/windows_probe.exe
}

# `wine_frozen_clock STAMP` is the preamble's frozen_clock for a wine program: file times
# are left alone (NO_FAKE_STAT), so wine does not take its prefix for one made in the future.
wine_frozen_clock() {
  frozen_clock "$1" NO_FAKE_STAT=1
}

# The command line that prints the frame around the window's client area (proof_road.py's
# --frame-probe).
windows_frame_probe() {
  printf '%q %q frame %q' "$wine" "$probe" "Devor Vornak"
}
