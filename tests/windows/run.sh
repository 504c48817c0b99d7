#!/usr/bin/env bash
# The Windows build's tests under wine: makes the build's wine prefix once, as the Linux
# suite's wine tests make theirs (tests/real/support/wine_prefix.sh; its first start takes
# seconds, so it is made before any test), then runs CTest in the Windows build folder. The
# replay comparison needs the Linux build's vornak-replay (VORNAK_LINUX_REPLAY, default
# build/vornak-replay beside build-windows).
#   bash tests/windows/run.sh BUILD_WINDOWS [CTEST ARGUMENT]...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
shift
prefix=$(sed -n 's/^VORNAK_WINE_PREFIX:PATH=//p' "$build/CMakeCache.txt")
bash "$here/../real/support/wine_prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
# One wine server for the whole run, so that each program starts in a tenth of a second;
# it and whatever wine started in this prefix end with the run.
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true  # 2: one runs already
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
# Wine's own services start with the first program and live as long as the server; started
# here, they hold no test's output open (CTest would wait for it to end).
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "$@"
