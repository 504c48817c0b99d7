#!/usr/bin/env bash
# Builds the Debian package vornak_VERSION_ARCH.deb into build/package/ (or the directory
# given) and prints its path.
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
