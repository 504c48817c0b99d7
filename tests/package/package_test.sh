#!/usr/bin/env bash
# The Debian package, one check per call:
#
#   package_test.sh build|contents|lintian|installs|addresses PACKAGE_DIR VERSION BUILT_REPLAY BUILD_TREE
#
# "build" makes PACKAGE_DIR/vornak_VERSION_ARCH.deb with scripts/package.sh from BUILD_TREE's
# settings; "contents", "lintian" and "installs" check that file. VERSION is the project's;
# BUILT_REPLAY is the build tree's vornak-replay, against which the installed one is compared.
# VORNAK_TREE_HOMEPAGE, VORNAK_TREE_CONTACT and VORNAK_TREE_SCREENSHOT_BASE_URL in the
# environment are the addresses BUILD_TREE was configured with, which the package must name.
#
# "addresses" makes the package again from a scratch tree configured with placeholder
# addresses, checks that it names them and passes lintian, and then makes BUILD_TREE's
# package again, so that PACKAGE_DIR holds it as before. It shares PACKAGE_DIR's copy of the
# source, whose kept build directory makes both runs short.
#
# "installs" proves the package the way a fresh machine would take it, without a container:
# apt-get resolves its dependencies against this system's packages (--simulate), and the
# files are unpacked into a scratch root and run from there. (Installing into a second root
# with dpkg --root would need a whole Debian system inside it to satisfy the dependencies.)
set -euo pipefail
check=$1 version=$3 built_replay=$4 build_tree=$5
package_dir=$(mkdir -p "$2" && cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$(dpkg --print-architecture)
deb=$package_dir/vornak_${version}_$arch.deb

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

# Makes the package from the settings of the build tree given.
make_package() {
  local made
  made=$(VORNAK_BUILD_DIR=$1 bash "$root/scripts/package.sh" "$package_dir")
  [[ $made == "$deb" ]] || fail "package.sh made $made, not $deb"
}

check_build() {
  local changelog
  changelog=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
  [[ $changelog == "$version" ]] ||
    fail "debian/changelog is at version $changelog, CMake's project() at $version"
  make_package "$build_tree"
}

# expect_addresses DEB HOMEPAGE CONTACT SCREENSHOT_BASE_URL: the package names these addresses
# where they are set, the placeholder maintainer address where no contact is, and no other
# address anywhere in its control fields and text files.
expect_addresses() {
  local deb=$1 homepage=$2 contact=$3 base=${4%/}
  local unpacked=$work/unpacked
  rm -rf "$unpacked"
  dpkg-deb -R "$deb" "$unpacked"

  local maintainer="The vornak developers <${contact:-nobody@vornak.invalid}>"
  [[ $(dpkg-deb -f "$deb" Maintainer) == "$maintainer" ]] ||
    fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer), not $maintainer"
  [[ $(dpkg-deb -f "$deb" Homepage) == "$homepage" ]] ||
    fail "Homepage: \"$(dpkg-deb -f "$deb" Homepage)\", not \"$homepage\""

  local doc=$unpacked/usr/share/doc/vornak
  local changelog
  changelog=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Maintainer)
  [[ $changelog == "$maintainer" ]] || fail "the changelog is signed $changelog, not $maintainer"
  # The fields of the copyright file's header paragraph.
  header() { sed -n "1,/^\$/s/^$1: //p" "$doc/copyright"; }
  [[ $(header Upstream-Contact) == "${contact:+The vornak developers <$contact>}" ]] ||
    fail "copyright: Upstream-Contact: \"$(header Upstream-Contact)\" with contact \"$contact\""
  [[ $(header Source) == "$homepage" ]] ||
    fail "copyright: Source: \"$(header Source)\", not \"$homepage\""
  [[ $(header Upstream-Name) == vornak ]] || fail "copyright: the header lost its fields"

  local metainfo=$unpacked/usr/share/metainfo/org.vornak.Vornak.metainfo.xml
  local want name
  [[ $(grep -o '<url type="homepage">[^<]*</url>' "$metainfo") == \
    "${homepage:+<url type=\"homepage\">$homepage</url>}" ]] || fail "metainfo homepage: $(grep '<url' "$metainfo")"
  [[ $(grep -o '<update_contact>[^<]*</update_contact>' "$metainfo") == \
    "${contact:+<update_contact>$contact</update_contact>}" ]] ||
    fail "metainfo contact: $(grep '<update_contact' "$metainfo")"
  want=
  if [[ -n $base ]]; then
    for name in title menu ball custom; do want+="$base/$version/$name.png"$'\n'; done
  fi
  [[ $(sed -n 's|^ *<image type="source" width="1280" height="960">\([^<]*\)</image>$|\1|p' \
    "$metainfo") == "${want%$'\n'}" ]] || fail "metainfo screenshots:"$'\n'"$(grep '<image' "$metainfo")"

  # Every address in the text the package holds: the settings, the screenshots under the base,
  # the placeholder, the copyright format and the drawing's XML namespace; nothing invented.
  local file found allowed
  found=$(
    {
      cat "$unpacked/DEBIAN/control"
      find "$unpacked/usr" -type f | sort | while read -r file; do
        case $file in
          *.gz) zcat "$file" ;;
          *) if grep -Iq . "$file"; then cat "$file"; fi ;;
        esac
      done
    } | grep -oE 'https?://[^][ <>"'"'"'()]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]+' | LC_ALL=C sort -u
  )
  allowed=$(
    printf '%s\n' "${contact:-nobody@vornak.invalid}" ${homepage:+"$homepage"} \
      https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/ http://www.w3.org/2000/svg
    printf '%s' "$want"
  )
  local stray
  stray=$(LC_ALL=C comm -23 <(echo "$found") <(LC_ALL=C sort -u <<<"$allowed"))
  [[ -z $stray ]] || fail "the package names addresses nobody set:"$'\n'"$stray"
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

  expect_addresses "$deb" "${VORNAK_TREE_HOMEPAGE-}" "${VORNAK_TREE_CONTACT-}" \
    "${VORNAK_TREE_SCREENSHOT_BASE_URL-}"
}

lintian_clean() {
  local tags
  tags=$(lintian --fail-on error,warning "$1" 2>/dev/null) || fail "lintian:"$'\n'"$tags"
  echo "$tags"
}

check_lintian() {
  lintian_clean "$deb"
}

# Placeholder addresses, reserved for documentation; the defaults are empty.
check_addresses() {
  local scratch=$work/addresses
  mkdir "$scratch"
  local homepage=https://example.org/ contact=someone@example.org
  local base=https://example.org/vornak/screenshots/
  cmake -S "$root" -B "$scratch/tree" -G Ninja -DVORNAK_BUILD_TESTS=OFF -DVORNAK_BUILD_BENCH=OFF \
    -DVORNAK_BUILD_SCREENSHOTS=OFF -DVORNAK_HOMEPAGE=$homepage -DVORNAK_CONTACT=$contact \
    -DVORNAK_SCREENSHOT_BASE_URL=$base >"$scratch/configure.log" 2>&1 ||
    fail "configuring with the addresses:"$'\n'"$(cat "$scratch/configure.log")"
  make_package "$scratch/tree"
  mv "$deb" "$scratch/"
  local sample=$scratch/${deb##*/}
  # The build tree's own package back in its place, whatever fails below.
  make_package "$build_tree"

  expect_addresses "$sample" "$homepage" "$contact" "$base"
  lintian_clean "$sample"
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
