#!/usr/bin/env bash
# Sets up, builds and runs every test: the Linux build's, then the Windows build's under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
# The Windows programs, their zip and their installer, which the windows.* tests run under wine.
bash "$root/scripts/windows.sh" package > /dev/null
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600
# The Windows build, cross-built here, and its tests under wine.
bash "$root/scripts/windows.sh" test
