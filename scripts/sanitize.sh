#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs the whole test suite there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc 2>/dev/null || echo 2)" --timeout 600
