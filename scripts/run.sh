#!/usr/bin/env bash
# Sets up, builds and runs vornak; arguments go to vornak.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" vornak vornak-replay
exec "$build/vornak" "$@"
