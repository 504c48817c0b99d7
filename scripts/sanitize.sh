#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs the test suite there: all of it but the fault test of the real window, which measures
# timing and CPU and runs in the normal build (pass VORNAK_SANITIZE_ALL=1 to run it too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan
exclude=()
[[ -n "${VORNAK_SANITIZE_ALL:-}" ]] || exclude=(-E '^real\.faults_test$')
# A test that fails is run once more, and the run fails only if it fails again: the
# real-window tests share the machine's X servers and clock with every test beside them, and
# a rare lost race there (an X server gone, a wait a few ticks late) must not hide the rest.
# Its first failure stays in the log, to be looked at.
ctest --preset asan -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 --repeat until-pass:2 "${exclude[@]}"
