#!/usr/bin/env bash
# The installer under wine, run silently (/S) as an administrator's script would:
# - it installs the programs, README.txt, LICENSE.txt and the uninstaller in
#   C:\Program Files\vornak, with an uninstall entry (name, version, icon, the commands to
#   uninstall, with and without questions) that names no homepage, contact or publisher
#   unless the build's cache settings do;
# - the Start-menu entry "Devor Vornak" starts the installed vornak.exe with its icon, in the
#   user's Documents\vornak, made by the installer: started from it, vornak.exe reaches its
#   menu and keeps its files there (its trace, given as a bare name, lands there);
# - the installed vornak.exe says its version;
# - uninstall.exe /S removes the programs, the entry and the uninstall key, and leaves
#   Documents\vornak with the user's answ.dat in it, and a file the user put in the
#   program's folder (with that folder).
#
#   bash installer_test.sh <build-windows> <wine prefix> <vornak-replay>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=windows_common.sh
source "$here/windows_common.sh"
windows_setup "$@"

version=$(sed -n 's/^project(vornak VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
setup=$package/vornak-$version-setup.exe
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$windows_build/CMakeCache.txt"; }
installed=$wine_c/Program\ Files/vornak
documents=$wine_user/Documents/vornak
start_menu=$wine_user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
link=$start_menu/Devor\ Vornak.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vornak'
# The uninstall key's values as NAME=DATA lines; none when there is no key.
reg_values() {
  "$wine" reg query "$key" > reg.txt 2>&1 || return 0
  tr -d '\r' < reg.txt | awk 'NF >= 3 {n = $1; $1 = $2 = ""; sub(/^ +/, ""); print n "=" $0}'
}

echo "--- setup /S"
"$wine" "$setup" /S || fail "setup.exe /S ended with status $?"
[[ $(cd "$installed" && ls | sort | tr '\n' ' ') == \
  "LICENSE.txt README.txt uninstall.exe vornak-replay.exe vornak.exe " ]] ||
  fail "C:\\Program Files\\vornak holds: $(ls "$installed" 2>&1 | tr '\n' ' ')"
cmp "$installed/vornak.exe" "$package/stage/vornak.exe" || fail "the installed vornak.exe is not the package's"
echo "ok: C:\\Program Files\\vornak: $(cd "$installed" && ls | tr '\n' ' ')"
values=$(reg_values)
for expected in "DisplayName=Devor Vornak" "DisplayVersion=$version" \
  'DisplayIcon=C:\Program Files\vornak\vornak.exe,0' 'InstallLocation=C:\Program Files\vornak' \
  'UninstallString="C:\Program Files\vornak\uninstall.exe"' \
  'QuietUninstallString="C:\Program Files\vornak\uninstall.exe" /S'; do
  grep -qxF "$expected" <<< "$values" || fail "the uninstall key lacks $expected:"$'\n'"$values"
done
homepage=$(cache_value VORNAK_HOMEPAGE)
contact=$(cache_value VORNAK_CONTACT)
grep -q '^Publisher=' <<< "$values" && fail "the uninstall key names a publisher"
if [[ -n "$homepage" ]]; then
  grep -qxF "URLInfoAbout=$homepage" <<< "$values" || fail "the uninstall key lacks the homepage"
else
  grep -q '^URLInfoAbout=' <<< "$values" && fail "the uninstall key names a homepage"
fi
if [[ -n "$contact" ]]; then
  grep -qxF "Contact=$contact" <<< "$values" || fail "the uninstall key lacks the contact"
else
  grep -q '^Contact=' <<< "$values" && fail "the uninstall key names a contact"
fi
echo "ok: the uninstall key: $(tr '\n' ';' <<< "$values")"

echo "--- the Start-menu entry"
[[ -f "$link" ]] || fail "no Start-menu entry Devor Vornak.lnk: $(ls "$start_menu")"
[[ -d "$documents" ]] || fail "no Documents\\vornak"
# The shell link's own fields (the Shell Link format: flags, then the strings it holds).
shortcut=$(/usr/bin/python3 - "$link" << 'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
flags, = struct.unpack_from('<I', data, 0x14)
icon_index, = struct.unpack_from('<i', data, 0x38)
at = 0x4C
if flags & 0x01:  # a target ID list
    at += 2 + struct.unpack_from('<H', data, at)[0]
if flags & 0x02:  # link info: the target's local path
    size, _, info_flags, _, local_path = struct.unpack_from('<IIIII', data, at)
    if info_flags & 1:
        end = data.index(b'\0', at + local_path)
        print('target=' + data[at + local_path:end].decode('latin-1'))
    at += size
for bit, name in ((0x04, 'description'), (0x08, 'relative'), (0x10, 'folder'),
                  (0x20, 'arguments'), (0x40, 'icon')):
    if flags & bit:
        count, = struct.unpack_from('<H', data, at)
        at += 2
        width = 2 if flags & 0x80 else 1
        text = data[at:at + count * width]
        print(name + '=' + text.decode('utf-16-le' if width == 2 else 'latin-1').strip('\0'))
        at += count * width
print('icon index=%d' % icon_index)
EOF
)
user=$(basename "$wine_user")
for expected in 'target=C:\Program Files\vornak\vornak.exe' \
  "folder=C:\\users\\$user\\Documents\\vornak" 'icon=C:\Program Files\vornak\vornak.exe' \
  'icon index=0' 'description=Ask the ball a question and read its answer'; do
  grep -qixF "$expected" <<< "$shortcut" || fail "the entry lacks $expected:"$'\n'"$shortcut"
done
echo "ok: $(tr '\n' ';' <<< "$shortcut")"
# Started from the entry, as the Start menu starts it (the shell starts it and returns).
VORNAK_TRACE=trace.txt "$wine" start "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Devor Vornak.lnk" \
  > /dev/null 2> start.err || fail "the shell could not start the entry: $(grep -v '^ALSA' start.err)"
win=$(timeout 30 xdotool search --sync --name '^Devor Vornak$' | head -1) || true
[[ -n "$win" ]] || fail "the Start-menu entry opened no window: $(grep -v '^ALSA' start.err)"
for _ in $(seq 300); do
  grep -q ' Enter Selection$' "$documents/trace.txt" 2> /dev/null && break
  sleep 0.1
done
grep -q ' Enter Selection$' "$documents/trace.txt" ||
  fail "vornak.exe from the Start menu kept no trace in Documents\\vornak: $(ls "$documents")"
xdotool windowfocus --sync "$win"
xdotool type --delay 60 q
xdotool key Return
for _ in $(seq 100); do
  xdotool search --name '^Devor Vornak$' > /dev/null || break
  sleep 0.1
done
xdotool search --name '^Devor Vornak$' > /dev/null && fail "vornak.exe from the Start menu did not end"
echo "ok: from the Start menu vornak.exe runs in Documents\\vornak"
[[ $("$wine" "$installed/vornak.exe" --version | tr -d '\r') == "vornak $version" ]] ||
  fail "the installed vornak.exe does not say vornak $version"
echo "ok: the installed vornak.exe says vornak $version"

echo "--- uninstall.exe /S"
cp answ.dat "$documents/answ.dat"
echo "the user's own" > "$installed/notes.txt"
"$wine" "$installed/uninstall.exe" /S || fail "uninstall.exe /S ended with status $?"
# The uninstaller runs from a copy of itself and returns at once: wait for it to be done.
for _ in $(seq 100); do
  [[ -e "$installed/vornak.exe" || -e "$installed/uninstall.exe" || -e "$link" ||
    -n "$(reg_values)" ]] || break
  sleep 0.2
done
for gone in vornak.exe vornak-replay.exe README.txt LICENSE.txt uninstall.exe; do
  [[ ! -e "$installed/$gone" ]] || fail "uninstalling left $gone"
done
[[ ! -e "$link" ]] || fail "uninstalling left the Start-menu entry"
[[ -z "$(reg_values)" ]] || fail "uninstalling left the uninstall key"
[[ $(cat "$installed/notes.txt") == "the user's own" ]] || fail "uninstalling took the user's file"
cmp answ.dat "$documents/answ.dat" || fail "uninstalling changed Documents\\vornak\\answ.dat"
echo "ok: the programs, the entry and the key gone; Documents\\vornak\\answ.dat and the user's file kept"
echo "installer test passed"
