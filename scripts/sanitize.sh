#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs the test suite there: every unit and program test, and of the real window's tests the
# window, audio and X server ones. The other real-window tests spend their time waiting on
# the window and the clock (the fault test measures timing and CPU); they run in the normal
# build, and with VORNAK_SANITIZE_ALL=1 here too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan
exclude=()
waiting='faults|session|exit_commands|speech|session_files|calm|long_read|options|window_life'
[[ -n "${VORNAK_SANITIZE_ALL:-}" ]] || exclude=(-E "^real\.($waiting)_test\$")
# A test that fails is run once more, and the run fails only if it fails again: the
# real-window tests share the machine's X servers and clock with every test beside them, and
# a rare lost race there (an X server gone, a wait a few ticks late) must not hide the rest.
# Its first failure stays in the log, to be looked at.
ctest --preset asan -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 --repeat until-pass:2 "${exclude[@]}"
