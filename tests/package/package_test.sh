#!/usr/bin/env bash
# The Debian package, one check per call:
#
#   package_test.sh build|contents|lintian|installs PACKAGE_DIR VERSION BUILT_REPLAY
#
# "build" makes PACKAGE_DIR/vornak_VERSION_ARCH.deb with scripts/package.sh; the others
# check that file. VERSION is the project's; BUILT_REPLAY is the build tree's vornak-replay,
# against which the installed one is compared.
#
# "installs" proves the package the way a fresh machine would take it, without a container:
# apt-get resolves its dependencies against this system's packages (--simulate), and the
# files are unpacked into a scratch root and run from there. (Installing into a second root
# with dpkg --root would need a whole Debian system inside it to satisfy the dependencies.)
set -euo pipefail
check=$1 version=$3 built_replay=$4
package_dir=$(mkdir -p "$2" && cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$(dpkg --print-architecture)
deb=$package_dir/vornak_${version}_$arch.deb

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-buildpackage dpkg-deb lintian apt-get; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ $check == build || -f $deb ]] || fail "no $deb (package.build makes it)"

# Each installed program's answer to these arguments holds the text after the bar.
program_answers=(
  "vornak --version|vornak $version"
  "vornak --help|--fullscreen"
  "vornak-replay --version|vornak-replay $version"
  "vornak-replay --help|--keys FILE"
)

check_build() {
  local changelog
  changelog=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
  [[ $changelog == "$version" ]] ||
    fail "debian/changelog is at version $changelog, CMake's project() at $version"
  local made
  made=$(bash "$root/scripts/package.sh" "$package_dir")
  [[ $made == "$deb" ]] || fail "package.sh made $made, not $deb"
}

check_contents() {
  [[ $(dpkg-deb -f "$deb" Package Version Architecture Section) == \
    $'Package: vornak\nVersion: '"$version"$'\nArchitecture: '"$arch"$'\nSection: games' ]] ||
    fail "control fields: $(dpkg-deb -f "$deb" Package Version Architecture Section)"

  local files expected
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
  expected=$(
    sort <<EOF
usr/games/vornak
usr/games/vornak-replay
usr/share/applications/org.vornak.Vornak.desktop
usr/share/doc/vornak/changelog.gz
usr/share/doc/vornak/copyright
usr/share/icons/hicolor/16x16/apps/org.vornak.Vornak.png
usr/share/icons/hicolor/32x32/apps/org.vornak.Vornak.png
usr/share/icons/hicolor/48x48/apps/org.vornak.Vornak.png
usr/share/icons/hicolor/64x64/apps/org.vornak.Vornak.png
usr/share/icons/hicolor/128x128/apps/org.vornak.Vornak.png
usr/share/icons/hicolor/256x256/apps/org.vornak.Vornak.png
usr/share/icons/hicolor/scalable/apps/org.vornak.Vornak.svg
usr/share/man/man6/vornak-replay.6.gz
usr/share/man/man6/vornak.6.gz
usr/share/metainfo/org.vornak.Vornak.metainfo.xml
EOF
  )
  [[ $files == "$expected" ]] || fail "files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$files"))"

  # Only run-time libraries, as found by dh_shlibdeps: nothing to build with.
  local depends name
  depends=$(dpkg-deb -f "$deb" Depends)
  for name in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
    [[ ", $depends" == *", $name "* ]] || fail "Depends lacks $name: $depends"
  done
  for name in $(tr ',' '\n' <<<"$depends" | awk '{ print $1 }'); do
    [[ $name == lib* && $name != *-dev ]] || fail "Depends names $name, not a run-time library"
  done
}

check_lintian() {
  local tags
  tags=$(lintian --fail-on error,warning "$deb" 2>/dev/null) || fail "lintian:"$'\n'"$tags"
  echo "$tags"
}

check_installs() {
  local scratch
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' RETURN

  local plan
  plan=$(apt-get install --simulate "$deb" 2>&1) || fail "apt-get cannot install it:"$'\n'"$plan"
  grep -q "^Inst vornak ($version " <<<"$plan" || fail "apt-get would not install it:"$'\n'"$plan"

  dpkg-deb -x "$deb" "$scratch/root"
  local games=$scratch/root/usr/games entry args want out
  for entry in "${program_answers[@]}"; do
    args=${entry%%|*} want=${entry#*|}
    # shellcheck disable=SC2086  # the arguments are words
    out=$(cd "$scratch" && "$games"/$args) || fail "$args: exit status $?"
    [[ $out == *"$want"* ]] || fail "$args says:"$'\n'"$out"
  done

  # The same session from the installed program and the built one: to the main menu and out
  # through the exit choice, in the same recordings.
  printf 'X\n' >"$scratch/keys.txt"
  local replay name
  for name in installed built; do
    replay=$games/vornak-replay
    [[ $name == built ]] && replay=$built_replay
    mkdir "$scratch/$name"
    (cd "$scratch/$name" &&
      env -u COMSPEC "$replay" --clock 12:00:00.00 --keys ../keys.txt --shots shots \
        --transcript transcript.txt --sound-log sound.txt) ||
      fail "the $name vornak-replay exits with status $?"
  done
  [[ $(tail -n 1 "$scratch/installed/transcript.txt") == "END 0" ]] ||
    fail "the session did not end: $(cat "$scratch/installed/transcript.txt")"
  diff -r "$scratch/built" "$scratch/installed" || fail "the installed program's session differs"
}

"check_$check"
