#!/usr/bin/env bash
# What a Windows user downloads (scripts/windows.sh package), checked as that user gets it:
# - SHA256SUMS names the zip and the installer, and sha256sum -c accepts both;
# - the zip holds the two programs, README.txt and LICENSE.txt and nothing else; the two
#   texts have CR LF line ends throughout and README.txt names this version, the flashing
#   title and --calm, and where answ.dat and the settings live;
# - the programs unpacked from it run under wine: --version says the project's version;
# - the programs carry no link time (their PE header's TimeDateStamp is 0), so the same
#   sources give the same bytes;
# - the zip's entries carry the release date (debian/changelog's) at midnight UTC, and the
#   packaging step run again, as a second packager would, on a fresh copy of the stage in
#   another folder (new access, change and modification times, other modes from another
#   umask, another owner, another time zone) gives the same zip, installer and SHA256SUMS;
# - Windows, asked as Explorer asks, finds in each program and in the installer the icon at
#   16, 32, 48 and 256 pixels and the version information, with the project's version and
#   no homepage or publisher unless the build's cache settings name them; vornak.exe's
#   manifest tells Windows not to stretch its window on a scaled display.
#
#   bash package_test.sh <build-windows> <wine prefix> <vornak-replay>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=windows_common.sh
source "$here/windows_common.sh"
windows_setup "$@" --no-x

version=$(sed -n 's/^project(vornak VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
zip=vornak-$version-windows-x64.zip
setup=vornak-$version-setup.exe
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$windows_build/CMakeCache.txt"; }
homepage=$(cache_value VORNAK_HOMEPAGE)
# The resources' four numbers: 1.0 is 1.0.0.0.
fixed=$version
while [[ $(tr -cd . <<< "$fixed" | wc -c) -lt 3 ]]; do fixed+=.0; done

echo "--- SHA256SUMS"
[[ $(awk '{print $2}' "$package/SHA256SUMS" | sort | tr '\n' ' ') == "$setup $zip " ]] ||
  fail "SHA256SUMS names: $(awk '{print $2}' "$package/SHA256SUMS")"
(cd "$package" && sha256sum --quiet -c SHA256SUMS) || fail "a sum in SHA256SUMS is wrong"
echo "ok: $zip and $setup"

echo "--- the zip"
[[ $(unzip -Z1 "$package/$zip" | sort | tr '\n' ' ') == \
  "LICENSE.txt README.txt vornak-replay.exe vornak.exe " ]] ||
  fail "the zip holds: $(unzip -Z1 "$package/$zip" | tr '\n' ' ')"
mkdir unpacked
unzip -q "$package/$zip" -d unpacked
for text in README.txt LICENSE.txt; do
  [[ -s unpacked/$text ]] || fail "$text is empty"
  # Every line ends in CR LF, the last one too.
  [[ $(grep -c $'\r$' "unpacked/$text") -eq $(wc -l < "unpacked/$text") &&
    $(tail -c 2 "unpacked/$text" | od -An -c | tr -d ' ') == '\r\n' ]] ||
    fail "$text has line ends other than CR LF"
done
readme=$(tr -d '\r' < unpacked/README.txt)
for needed in "Version $version" "THE TITLE SCREEN FLASHES" "--calm" "answ.dat" \
  '%APPDATA%\vornak\vornak.conf' 'Documents\vornak' "--help"; do
  [[ "$readme" == *"$needed"* ]] || fail "README.txt does not mention $needed"
done
cmp <(tr -d '\r' < unpacked/LICENSE.txt) "$here/../../LICENSE" || fail "LICENSE.txt is not LICENSE"
echo "ok: four files; README.txt and LICENSE.txt in CR LF"
for program in vornak vornak-replay; do
  answer=$("$wine" "unpacked/$program.exe" --version 2> /dev/null | tr -d '\r')
  [[ "$answer" == "$program $version" ]] || fail "$program.exe --version says '$answer'"
done
echo "ok: both programs from the zip run and say version $version"

echo "--- no link time"
# The COFF header follows "PE\0\0" at the offset the DOS header keeps at 0x3C; its
# TimeDateStamp is the third field, 8 bytes in.
le32() { od -An -t u4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '; }
for program in vornak vornak-replay; do
  pe=$(le32 "unpacked/$program.exe" 60)
  [[ $(od -An -t x1 -j "$pe" -N 4 "unpacked/$program.exe" | tr -d ' ') == 50450000 ]] ||
    fail "$program.exe has no PE header at $pe"
  stamp=$(le32 "unpacked/$program.exe" $((pe + 8)))
  [[ $stamp == 0 ]] || fail "$program.exe carries the link time $stamp (TimeDateStamp is not 0)"
done
echo "ok: both programs' TimeDateStamp is 0"

echo "--- the same bytes again"
release=$(sed -n 's/^ -- .*  [A-Z][a-z][a-z], \([0-9]* [A-Z][a-z][a-z] [0-9]*\) .*/\1/p' \
  "$here/../../debian/changelog" | head -1)
day=$(TZ=UTC date -d "$release" +%Y%m%d)
dates=$(TZ=UTC unzip -Z -T "$package/$zip" | awk '$1 ~ /^-/ {print $7}' | sort -u | xargs)
[[ "$dates" == "$day.000000" ]] || fail "the zip's entries are dated $dates, not $day.000000"
echo "ok: the zip's entries are dated $release, 00:00 UTC"
(
  umask 077
  mkdir again
  cp -r "$package/stage" again/stage
  touch -d '2001-02-03 04:05:06 UTC' again/stage/*
  # Another packager's files, where the test may give them one.
  if [[ $(id -u) -eq 0 ]]; then chown -R 4321:4321 again/stage; fi
  TZ=XYZ-14 cmake -DSTAGE="$work/again/stage" -DOUT="$work/again" -P "$package/package.cmake"
) > again.log 2>&1 || fail "the packaging step failed on the copy: $(cat again.log)"
differ=()
for name in "$zip" "$setup" SHA256SUMS; do
  cmp -s "$package/$name" "again/$name" || differ+=("$name")
done
[[ ${#differ[@]} -eq 0 ]] || fail "made again from a fresh copy of the stage: ${differ[*]} differ"
echo "ok: made again from a fresh copy of the stage, the zip and the installer are the same"

echo "--- resources, as Explorer reads them"
check_resources() {  # FILE DESCRIPTION ORIGINAL_NAME
  local file=$1 found
  found=$("$wine" "$probe" resources "$(wine_path "$file")" | tr -d '\r')
  local expected=(
    "version fixed $fixed"
    "version FileDescription $2"
    "version FileVersion $version"
    "version ProductName vornak"
    "version ProductVersion $version"
    "version LegalCopyright $(grep -m1 '^Copyright ' "$here/../../LICENSE")"
    "icons 1" "icon 16 16x16" "icon 32 32x32" "icon 48 48x48" "icon 256 256x256")
  [[ -n "$3" ]] && expected+=("version OriginalFilename $3")
  local line
  for line in "${expected[@]}"; do
    grep -qxF -- "$line" <<< "$found" || fail "$(basename "$file"): no '$line' in:"$'\n'"$found"
  done
  if [[ -z "$homepage" ]]; then
    grep -q '^version \(Comments\|CompanyName\) ' <<< "$found" &&
      fail "$(basename "$file") names a homepage or a publisher: $found"
  else
    grep -qxF "version Comments $homepage" <<< "$found" || fail "$(basename "$file"): no homepage"
  fi
  echo "ok: $(basename "$file"): icon at 16, 32, 48, 256; version $version; $2"
}
check_resources unpacked/vornak.exe "Devor Vornak" vornak.exe
# The window is drawn pixel for pixel, so Windows must not stretch it on a scaled display.
"$wine" "$probe" resources "$(wine_path unpacked/vornak.exe)" | tr -d '\r' |
  grep -qxF "manifest dpiAwareness PerMonitorV2, PerMonitor" ||
  fail "vornak.exe's manifest does not declare it aware of each monitor's scaling"
echo "ok: vornak.exe's manifest: aware of each monitor's scaling"
check_resources unpacked/vornak-replay.exe "Devor Vornak on a simulated host, in virtual time" \
  vornak-replay.exe
check_resources "$package/$setup" "Devor Vornak $version setup" ""
echo "package test passed"
