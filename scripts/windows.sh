#!/usr/bin/env bash
# Builds vornak for 64-bit Windows on Debian, with Debian's mingw-w64 (posix threads).
#   bash scripts/windows.sh          build build-windows/vornak.exe and vornak-replay.exe
#   bash scripts/windows.sh test     build, then run the Windows tests under wine
#   bash scripts/windows.sh package  build, then make the zip and the installer (NSIS) with
#                                    their SHA256SUMS in build-windows/package/
# SDL2 and libpng are built from Debian 12's own source packages (apt-get source), GoogleTest
# from /usr/src/googletest and zlib comes from libz-mingw-w64-dev: nothing is fetched from
# anywhere but the machine's Debian archive. The built libraries are kept in a cache folder
# per version ($VORNAK_WINDOWS_CACHE, default ~/.cache/vornak-windows), so later runs reuse
# them. Build folder: $VORNAK_WINDOWS_BUILD_DIR (default build-windows/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_WINDOWS_BUILD_DIR:-$root/build-windows}
cache=${VORNAK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vornak-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs < 8 ? jobs : 8))

# The versions Debian 12 ships (the source packages' own version strings).
sdl2_version=2.26.5+dfsg-1
png_version=1.6.39-2+deb12u5
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)

say() { echo "windows.sh: $*" >&2; }

# A deb-src stanza beside the machine's own Debian sources, when there is none, so that
# apt-get source finds Debian 12's source packages on the same mirrors.
ensure_source_index() {
  local sources=/etc/apt/sources.list.d/debian.sources
  local ours=/etc/apt/sources.list.d/vornak-deb-src.sources
  if grep -qsE '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
    grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    say "apt-get source needs a deb-src entry; as root, this script adds one to $ours"
    exit 1
  fi
  if [[ ! -f "$sources" ]]; then
    say "no $sources to take the Debian mirrors from; add a deb-src entry for Debian 12 and run again"
    exit 1
  fi
  say "adding $ours (the source packages of $sources)"
  sed -E 's/^([[:space:]]*Types:[[:space:]]*).*/\1deb-src/' "$sources" >"$ours"
  apt-get update -qq
}

# Unpacks Debian's source package NAME=VERSION into DIR (a fresh folder).
fetch_source() {  # NAME VERSION DIR
  rm -rf "$3"
  mkdir -p "$3"
  # apt says on stderr that it fetches as root where its own user cannot write; only a
  # failure's words are worth showing.
  (cd "$3" && apt-get source -qq --only-source "$1=$2" >/dev/null 2>"$3.err") ||
    { cat "$3.err" >&2; exit 1; }
}

# Configures, builds and installs the CMake project at SOURCE into PREFIX for Windows.
cmake_install() {  # SOURCE BUILD PREFIX ARGS...
  local source=$1 work=$2 prefix=$3
  shift 3
  cmake -S "$source" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work.log" 2>&1 ||
    { tail -30 "$work.log" >&2; exit 1; }
  cmake --build "$work" -j "$jobs" >>"$work.log" 2>&1 || { tail -30 "$work.log" >&2; exit 1; }
  cmake --install "$work" >>"$work.log" 2>&1 || { tail -30 "$work.log" >&2; exit 1; }
}

# Builds one dependency into $cache/NAME-VERSION unless it is there already; a folder is
# complete only once its ".done" mark is written, so an interrupted build starts again.
build_dependency() {  # NAME VERSION FUNCTION
  local prefix=$cache/$1-$2
  if [[ -f "$prefix/.done" ]]; then
    return 0
  fi
  local started=$SECONDS
  say "building $1 $2 for Windows into $prefix"
  rm -rf "$prefix" "$cache/work/$1"
  mkdir -p "$cache/work/$1"
  "$3" "$cache/work/$1" "$prefix"
  touch "$prefix/.done"
  rm -rf "$cache/work/$1"
  say "$1 built in $((SECONDS - started)) s"
}

# SDL2 as a static library with only what the program uses: video, events, audio, timers
# and threads (no joystick, haptic, sensor, power or locale code, no test programs).
build_sdl2() {  # WORK PREFIX
  fetch_source libsdl2 "$sdl2_version" "$1/src"
  local source
  source=$(find "$1/src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -1)
  cmake_install "$source" "$1/build" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_UNINSTALL=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
}

# libpng as a static library over the mingw zlib.
build_png() {  # WORK PREFIX
  fetch_source libpng1.6 "$png_version" "$1/src"
  local source
  source=$(find "$1/src" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)
  cmake_install "$source" "$1/build" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

# GoogleTest from Debian's own sources.
build_gtest() {  # WORK PREFIX
  cmake_install /usr/src/googletest "$1/build" "$2" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=OFF
}

build_dependencies() {
  bash "$root/scripts/deps.sh" windows
  if [[ ! -f "$cache/libsdl2-$sdl2_version/.done" || ! -f "$cache/libpng-$png_version/.done" ]]; then
    ensure_source_index
  fi
  mkdir -p "$cache"
  build_dependency libsdl2 "$sdl2_version" build_sdl2
  build_dependency libpng "$png_version" build_png
  build_dependency googletest "$gtest_version" build_gtest
}

build_program() {  # [CMAKE ARGUMENT]...
  build_dependencies
  local prefixes="$cache/libsdl2-$sdl2_version;$cache/libpng-$png_version;$cache/googletest-$gtest_version"
  cmake -S "$root" --preset windows -B "$build" -DVORNAK_WINDOWS_PREFIXES="$prefixes" "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  echo "vornak for Windows: $build/vornak.exe and $build/vornak-replay.exe"
}

# The tests under wine; the Linux build's vornak-replay (built here in build/ or
# $VORNAK_BUILD_DIR, as scripts/build.sh does) is what vornak-replay.exe is compared with.
run_tests() {
  local linux=${VORNAK_BUILD_DIR:-$root/build}
  bash "$root/scripts/build.sh" vornak-replay >/dev/null
  build_program -DVORNAK_LINUX_REPLAY="$linux/vornak-replay"
  bash "$root/tests/windows/run.sh" "$build"
}

# The zip, the installer and their sums (windows/CMakeLists.txt, the target windows-package).
package_program() {
  cmake --build "$build" --target windows-package >/dev/null
  echo "for a Windows user, with SHA256SUMS beside them:"
  ls "$build"/package/vornak-*-windows-x64.zip "$build"/package/vornak-*-setup.exe
}

case "${1:-}" in
  "") build_program ;;
  test) run_tests ;;
  package)
    build_program
    package_program
    ;;
  *)
    say "no command '$1' (nothing, test or package)"
    exit 2
    ;;
esac
