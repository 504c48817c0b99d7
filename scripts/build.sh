#!/usr/bin/env bash
# Configures (the "default" preset of CMakePresets.json) and builds vornak in build/, or in
# $VORNAK_BUILD_DIR. Arguments name the targets to build (default: everything).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
bash "$root/scripts/deps.sh"
cmake -S "$root" --preset default -B "$build" >/dev/null
cmake --build "$build" ${1:+--target "$@"}
