#!/usr/bin/env bash
# Sets up (only what building and running need), builds and runs vornak; arguments go to
# vornak.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
bash "$root/scripts/deps.sh" build
cmake -S "$root" --preset play -B "$build" >/dev/null
cmake --build "$build" --target vornak vornak-replay
exec "$build/vornak" "$@"
