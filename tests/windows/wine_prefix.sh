#!/usr/bin/env bash
# Makes a wine prefix for the tests, once: a 64-bit prefix, and wine's X11 driver told to
# draw its own window frames (Managed=N), since a window closed on an X server without a
# window manager otherwise takes seconds to go.
#   bash tests/windows/wine_prefix.sh PREFIX
set -euo pipefail
prefix=$1
[[ -f "$prefix/.vornak-ready" ]] && exit 0
wine=/usr/lib/wine/wine64
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No display while the prefix is made, so wine asks nothing of an X server.
started=$SECONDS
DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
DISPLAY= "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
# The registry reaches the disk when the server ends.
/usr/lib/wine/wineserver -w
touch "$prefix/.vornak-ready"
echo "wine prefix made in $((SECONDS - started)) s: $prefix" >&2
