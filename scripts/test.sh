#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
# The real-window and browser tests spend most of their time waiting on the clock of the
# program they drive, so at least four run at once even on a two-core machine.
jobs=$(nproc 2>/dev/null || echo 2)
((jobs >= 4)) || jobs=4
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
