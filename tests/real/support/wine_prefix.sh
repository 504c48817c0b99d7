# shellcheck shell=bash
# Wine prefixes for the Windows tests: one made once, before the tests (the CTest fixture
# windows.wine_prefix), then a fresh copy of it for each test, so tests beside each other
# share no settings, answers, installs or wineserver.
#
#   bash tests/real/support/wine_prefix.sh TEMPLATE
#     makes the prefix TEMPLATE unless one for this wine is there already (about 10 s):
#     without a window manager wine draws the windows' frames itself (Managed=N, which also
#     closes windows at once), and the user's folders (Documents, Pictures, ...) are folders
#     of the prefix, as on a Windows machine, instead of links to the Unix home.
#   source wine_prefix.sh; wine_session TEMPLATE
#     copies TEMPLATE into a fresh folder, exports WINEPREFIX for it and starts its wine
#     server; sets $wine (wine64), $wine_user (the prefix's C:\users\NAME folder, a Unix
#     path) and $wine_c (drive C:). Call it after sourcing x_server.sh: its at_exit
#     ends the session's wine server and removes the copy.
#   wine_path UNIX_PATH   the Windows form of a Unix path (through drive Z:)
# Run, it sets set -euo pipefail itself; sourced, it takes that strictness from its caller.

wine=/usr/lib/wine/wine64
export WINEDEBUG=-all
# No Mono and no Gecko: the prefix is made without asking to install them.
export WINEDLLOVERRIDES="mscoree=;mshtml="

wine_version() { "$wine" --version 2> /dev/null; }

wine_prefix_make() {
  local template=$1
  [[ -x "$wine" ]] || {
    echo "FAIL: wine64 is needed (scripts/deps.sh windows)" >&2
    return 1
  }
  if [[ -f "$template/.vornak-wine" && $(cat "$template/.vornak-wine") == "$(wine_version)" ]]; then
    echo "the wine prefix $template is there"
    return 0
  fi
  rm -rf "$template" "$template.new"
  mkdir -p "$(dirname "$template")"
  local started=$SECONDS
  (
    export WINEPREFIX=$template.new HOME
    HOME=$(mktemp -d)
    env -u DISPLAY "$wine" wineboot --init > /dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f > /dev/null 2>&1
    /usr/lib/wine/wineserver -w
    # The user folders wine linked to the (throw-away) home become folders of their own.
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
      [[ -L "$link" ]] || continue
      rm "$link" && mkdir "$link"
    done
    rm -rf "$HOME"
  )
  [[ -f "$template.new/system.reg" ]] || {
    echo "FAIL: wineboot made no prefix in $template.new" >&2
    return 1
  }
  wine_version > "$template.new/.vornak-wine"
  mv "$template.new" "$template"
  echo "made the wine prefix $template in $((SECONDS - started)) s"
}

wine_session() {
  local template=$1
  [[ -f "$template/.vornak-wine" ]] || {
    echo "FAIL: no wine prefix in $template (the test windows.wine_prefix makes it)"
    exit 1
  }
  local copy
  copy=$(mktemp -d)
  # The system folder's DLLs are only ever read: links to the template's instead of copies
  # (630 MB); everything a program or an installer writes is the copy's own.
  local system=drive_c/windows/system32
  tar -C "$template" --exclude="./$system" -cf - . | tar -C "$copy" -xf - || {
    echo "FAIL: cannot copy the wine prefix"
    exit 1
  }
  cp -al "$template/$system" "$copy/$system"
  export WINEPREFIX=$copy
  wine_c=$copy/drive_c
  wine_user=$(find "$wine_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
  at_exit "/usr/lib/wine/wineserver -k 2> /dev/null; rm -rf '$copy'"
  # Its server, started here and kept until the end, so that each program starts in a tenth
  # of a second, and so that the server never runs under a program's faked clock.
  /usr/lib/wine/wineserver -p > /dev/null 2>&1 < /dev/null
  # Wine's own services too, for the same reasons.
  "$wine" wineboot > /dev/null 2>&1 < /dev/null
}

wine_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  [[ $# -eq 1 ]] || {
    echo "usage: $0 TEMPLATE" >&2
    exit 2
  }
  wine_prefix_make "$1"
fi
