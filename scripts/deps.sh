#!/usr/bin/env bash
# Installs the Debian packages vornak needs to build, test and run, when any is missing.
# As root it runs apt-get; otherwise it prints the exact apt-get line and stops.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3 python3-pil procps util-linux
  clang libclang-rt-14-dev
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  console-setup-linux
  xvfb xauth xdotool xclip x11-utils x11-apps imagemagick faketime strace
  desktop-file-utils mandoc groff-base
  build-essential debhelper dpkg-dev lintian appstream librsvg2-bin
  openbox libxtst-dev
  # The web page: its compiler (scripts/web.sh) and the browser its tests run in.
  emscripten chromium chromium-driver python3-websocket
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "vornak needs these Debian packages; please run as root:" >&2
  echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
