#!/usr/bin/env bash
# Sets up, builds and runs vornak.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
VORNAK_NINJA_TARGETS="vornak vornak-replay" bash "$root/scripts/build.sh"
exec "$build/vornak"
