#!/usr/bin/env bash
# Installs the Debian packages vornak needs, when any is missing. As root it runs apt-get;
# otherwise it prints the exact apt-get line and stops.
#   bash scripts/deps.sh [GROUP]...
#     build   building and running vornak and vornak-replay (scripts/run.sh)
#     web     building the web page (scripts/web.sh)
#     package building the Debian package (scripts/package.sh)
#     windows building for Windows and testing it under wine (scripts/windows.sh)
#     test    everything: the above and every tool the tests and benchmarks use (default)
set -euo pipefail

build=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libspeechd-dev
  console-setup-linux librsvg2-bin
)
web=(
  g++ cmake ninja-build python3 console-setup-linux
  emscripten librsvg2-bin
  # The second browser the page is tested in (headless, over WebDriver BiDi).
  firefox-esr
)
package=(
  "${build[@]}"
  build-essential debhelper dpkg-dev
)
windows=(
  cmake ninja-build g++ pkg-config dpkg-dev console-setup-linux librsvg2-bin
  libpng-dev zlib1g-dev
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
  # The zip and the installer.
  zip nsis
  # The tests: the programs run under wine, on Xvfb for the window.
  wine wine64 xvfb xauth unzip
)
test=(
  "${build[@]}" "${web[@]}" "${package[@]}" "${windows[@]}"
  python3-pil procps util-linux
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool xclip x11-utils x11-apps imagemagick faketime strace
  openbox libxtst-dev
  desktop-file-utils mandoc groff-base lintian appstream
  speech-dispatcher
  # The browser the web page's tests run in, and their driver.
  chromium chromium-driver python3-websocket
)

groups=("$@")
[[ ${#groups[@]} -eq 0 ]] && groups=(test)
packages=()
for group in "${groups[@]}"; do
  case $group in
    build) packages+=("${build[@]}") ;;
    web) packages+=("${web[@]}") ;;
    package) packages+=("${package[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *)
      echo "deps.sh: no group '$group' (build, web, package, windows or test)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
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
