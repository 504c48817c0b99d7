#!/usr/bin/env bash
# Builds vornak's web page into build-web/site/ (index.html, the page's scripts and style,
# the speaker's audio worklet, vornak.js and vornak.wasm, the web app's manifest and icons,
# the service worker) with Debian's emscripten.
#   bash scripts/web.sh              build
#   bash scripts/web.sh single       build, and the whole page in one file: build-web/vornak.html
#   bash scripts/web.sh dist         build both, and the release's files in build-web/dist/:
#                                    vornak-VERSION-web.zip, vornak-VERSION.html, SHA256SUMS
#   bash scripts/web.sh serve [PORT] build, then serve it on http://127.0.0.1:PORT/ (8000)
# The site works from any static web server; opened as a file it cannot load its wasm or its
# worklet, and says so. vornak.html works from a file too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_WEB_BUILD_DIR:-$root/build-web}

bash "$root/scripts/deps.sh" web
# emscripten's tools run on node and need Debian's node modules (acorn) whichever node is
# first on PATH; its own frozen cache must be used as it is.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
unset EM_CACHE
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  # emcmake's own emulator line asks node for a flag today's node refuses.
  emcmake cmake -S "$root" --preset web -B "$build" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs < 8 ? jobs : 8))
cmake --build "$build" -- -j "$jobs" >/dev/null
echo "vornak's page is in $build/site"

case "${1:-}" in
  single)
    cmake --build "$build" --target vornak_single_page -- -j "$jobs" >/dev/null
    echo "The page in one file is $build/vornak.html"
    ;;
  dist)
    cmake --build "$build" --target vornak_web_dist -- -j "$jobs" >/dev/null
    echo "The release's files are in $build/dist:"
    (cd "$build/dist" && ls -1 && cat SHA256SUMS)
    ;;
esac

if [[ "${1:-}" == serve ]]; then
  port=${2:-8000}
  echo "Serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
  cd "$build/site"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port"
fi
