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
# At least four at once, as in test.sh: the real-window tests mostly wait.
jobs=$(nproc 2>/dev/null || echo 2)
((jobs >= 4)) || jobs=4
ctest --preset asan -j "$jobs" --timeout 600 "${exclude[@]}"
