#!/usr/bin/env bash
# Sets up, builds and runs every test: the Linux build's, then the Windows build's under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
# The Windows programs, their zip and their installer, which the windows.* tests run under wine.
bash "$root/scripts/windows.sh" package > /dev/null
# A test that fails is run once more, and the run fails only if it fails again: the
# real-window tests share the machine's X servers and clock with every test beside them, and
# a rare lost race there (an X server gone, a wait a few ticks late) must not hide the rest.
# Its first failure stays in the log, to be looked at.
# Most of the time goes to tests that wait on a window, a browser or the clock and use a
# fraction of a core (on 2 cores the real-window, web, package and wine tests took 638 s at 2
# at a time and 348 s at 4, each as long as alone): twice as many at once as there are cores,
# at most 4 more.
cores=$(nproc 2>/dev/null || echo 2)
jobs=$((2 * cores < cores + 4 ? 2 * cores : cores + 4))
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2
# The Windows build, cross-built here, and its tests under wine.
bash "$root/scripts/windows.sh" test
