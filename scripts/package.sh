#!/usr/bin/env bash
# Builds the Debian package vornak_VERSION_ARCH.deb into build/package/ (or the directory
# given) and prints its path.
#
# The homepage, the contact address and the screenshots' address the package names are the
# cache settings VORNAK_HOMEPAGE, VORNAK_CONTACT and VORNAK_SCREENSHOT_BASE_URL of the build
# tree build/ (or $VORNAK_BUILD_DIR); without them it names none. The work tree's debian/
# names none either: its maintainer address is a placeholder in the reserved .invalid domain,
# which VORNAK_CONTACT replaces.
#
# The source tree is copied into DIR/source/ and built there with debhelper, so the work
# tree stays clean. Files keep their times, and the build directory in the copy is kept from
# one run to the next, so a second run only rebuilds what changed. The package build runs
# no tests (nocheck): the suite runs in the project's own build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/package}" && cd "${1:-$root/build/package}" && pwd)
bash "$root/scripts/deps.sh" package

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)

# The settings, checked as CMake checks them: they go into control files and XML as they are.
cache=${VORNAK_BUILD_DIR:-$root/build}/CMakeCache.txt
setting() {
  if [[ -f $cache ]]; then sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1; fi
}
homepage=$(setting VORNAK_HOMEPAGE)
contact=$(setting VORNAK_CONTACT)
# shellcheck disable=SC2034  # read as ${!name} below
screenshot_base_url=$(setting VORNAK_SCREENSHOT_BASE_URL)
url_form='^https://[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*(:[0-9]+)?(/[A-Za-z0-9._~/?#@!+,=%:-]*)?$'
for name in homepage screenshot_base_url; do
  if [[ -n ${!name} && ! ${!name} =~ $url_form ]]; then
    echo "package.sh: $cache: the $name \"${!name}\" is no plain https URL" >&2
    exit 1
  fi
done
if [[ -n $contact && ! $contact =~ ^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$ ]]; then
  echo "package.sh: $cache: the contact \"$contact\" is no plain e-mail address" >&2
  exit 1
fi

source="$out/source/vornak-$version"
mkdir -p "$source"

# The files of the work tree that git knows or would add, changes included.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
git -C "$root" ls-files -z --cached --others --exclude-standard | sort -z |
  while IFS= read -r -d '' file; do if [[ -e "$root/$file" ]]; then printf '%s\0' "$file"; fi; done >"$list"
# A file gone since the last copy would still be built: start that copy afresh.
if ! cmp -s "$list" "$out/source/files"; then
  rm -rf "$source"
  mkdir -p "$source"
fi
tar -C "$root" --null -T "$list" -cf - | tar -C "$source" -xf -
cp "$list" "$out/source/files"

# The copy's debian/ names the addresses that are set. The package's own CMake build gets them
# all, empty ones too, so that none is left over in its kept cache from an earlier run.
placeholder=nobody@vornak.invalid
(
  cd "$source/debian"
  if [[ -n $contact ]]; then sed -i "s/<$placeholder>/<$contact>/" control changelog; fi
  if [[ -n $homepage ]]; then sed -i "/^Standards-Version:/a Homepage: $homepage" control; fi
  {
    sed '/^Upstream-Name:/q' copyright
    if [[ -n $contact ]]; then echo "Upstream-Contact: The vornak developers <$contact>"; fi
    if [[ -n $homepage ]]; then echo "Source: $homepage"; fi
    sed '1,/^Upstream-Name:/d' copyright
  } >copyright.new
  mv copyright.new copyright
  for name in homepage contact screenshot_base_url; do
    echo "set(VORNAK_${name^^} \"${!name}\" CACHE STRING \"\" FORCE)"
  done >addresses.cmake
)

# Only the kept build directory survives: every debhelper step runs again.
(cd "$source" && rm -rf debian/.debhelper debian/vornak debian/debhelper-build-stamp \
  debian/files debian/*.debhelper.log debian/*.substvars)
rm -f "$out"/source/vornak_*

jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 8)) && jobs=8
(cd "$source" &&
  DEB_BUILD_OPTIONS="nocheck noddebs parallel=$jobs" \
    dpkg-buildpackage --build=binary --no-pre-clean --no-sign >"$out/source/build.log" 2>&1) || {
  tail -n 40 "$out/source/build.log" >&2
  echo "package.sh: the package build failed; the whole log is $out/source/build.log" >&2
  exit 1
}

debs=("$out"/source/vornak_"$version"_*.deb)
rm -f "$out"/vornak_*.deb
cp "${debs[@]}" "$out/"
echo "$out/$(basename "${debs[0]}")"
