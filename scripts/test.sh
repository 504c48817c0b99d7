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
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 --repeat until-pass:2
# The Windows build, cross-built here, and its tests under wine.
bash "$root/scripts/windows.sh" test
