#!/usr/bin/env bash
# vornak's command line and settings, with the real binary:
# - without any display: --help and --version answer (status 0), every option of --help is
#   in the manual page and the other way round, --help fits 80 columns and gives the paste's
#   limit, the version is the project's; each good option gets as far as the display
#   (status 1), whose line names the display (DISPLAY, or "(unset)"); each bad one gets one
#   line naming it, the usage hint and status 2; a damaged settings file is one line and no
#   end;
# - on an X server of its own: a bad option opens no window; Alt+Enter is written to
#   vornak.conf as one more line, the user's lines kept, while an option given for the run
#   is not; without HOME and XDG_CONFIG_HOME, one line says the change is not kept; a
#   --window or --scale larger than the screen gives a window that fits it and one line
#   saying so.
#
#   bash options_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak -- "$@"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch
export HOME=$work/home XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=none
mkdir -p "$HOME"
unset SDL_VIDEODRIVER

# Runs vornak without a display; sets $status, out.txt and err.txt.
headless() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$vornak" "$@" > out.txt 2> err.txt || status=$?
}

echo "--- --help and --version"
headless --help
[[ $status -eq 0 && ! -s err.txt ]] || fail "--help: status $status, $(cat err.txt)"
[[ $(head -1 out.txt) == "Usage: vornak [OPTION]..." ]] || fail "--help begins $(head -1 out.txt)"
mapfile -t options < <(grep -o '^  --[a-z-]*' out.txt | sed 's/^  //')
((${#options[@]} >= 10)) || fail "--help lists only ${options[*]}"
manual=$source_dir/data/vornak.6
for option in "${options[@]}"; do
  grep -q "^\.B[A-Z]* \\\\-\\\\-${option#--}\b" "$manual" || fail "the manual page lacks $option"
done
for option in $(grep -o '^\.B[A-Z]* \\-\\-[a-z-]*' "$manual" | sed 's/.* //; s/\\//g' | sort -u); do
  printf '%s\n' "${options[@]}" | grep -qx -- "$option" || fail "--help lacks the manual's $option"
done
echo "ok: ${options[*]}, each in the manual page"
wide=$(awk 'length > 80' out.txt)
[[ -z "$wide" ]] || fail "--help is wider than 80 columns: $wide"
grep -q '64 KiB' out.txt && grep -q 'bell' out.txt || fail "--help says nothing of the paste's limit"
echo "ok: --help fits 80 columns and gives the paste's limit"
project_version=$(sed -n 's/^project(vornak VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
headless --version
[[ $status -eq 0 && $(cat out.txt) == "vornak $project_version" ]] ||
  fail "--version says '$(cat out.txt)' ($status), the project is $project_version"
echo "ok: $(cat out.txt)"

echo "--- good options get as far as the display"
for args in --fullscreen "--window 1280x960" "--window=800x600" "--scale 2" "--scaling integer" \
  "--scaling=nearest" "--volume 0" "--mute" "--record $work/r.keys"; do
  # shellcheck disable=SC2086
  headless $args
  [[ $status -eq 1 && $(wc -l < err.txt) -eq 1 ]] && grep -q display err.txt ||
    fail "$args: status $status, $(cat err.txt)"
done
[[ ! -e "$work/r.keys" ]] || fail "--record left a file behind without a session"
grep -q 'DISPLAY=(unset)' err.txt || fail "the line names no display: $(cat err.txt)"
echo "ok: status 1, $(cat err.txt)"
status=0
env -u WAYLAND_DISPLAY DISPLAY=:59999 timeout 20 "$vornak" > out.txt 2> err.txt || status=$?
[[ $status -eq 1 && $(wc -l < err.txt) -eq 1 ]] && grep -q 'DISPLAY=:59999' err.txt ||
  fail "DISPLAY=:59999: status $status, $(cat err.txt)"
echo "ok: $(cat err.txt)"

echo "--- bad options"
printf 'x{Nope}\n' > bad.keys
while IFS='|' read -r args named; do
  # shellcheck disable=SC2086
  headless $args
  [[ $status -eq 2 ]] || fail "$args: status $status"
  [[ ! -s out.txt ]] || fail "$args: something on stdout"
  [[ $(wc -l < err.txt) -eq 2 ]] || fail "$args: $(cat err.txt)"
  [[ $(head -1 err.txt) == vornak:*"$named"* ]] || fail "$args: '$(head -1 err.txt)' names no $named"
  [[ $(tail -1 err.txt) == "Try 'vornak --help'." ]] || fail "$args: no usage hint"
  echo "ok: $args -> $(head -1 err.txt)"
done << 'END'
--fullscren|--fullscren
--window|--window
--window 1280|1280
--scale 9|--scale
--scaling smooth|smooth
--volume 101|--volume
--volume loud|loud
--mute=yes|--mute
--help=1|--help
--play|--play
--play nowhere.keys|nowhere.keys
--play bad.keys|{Nope}
--record /nonexistent/dir/r.keys|/nonexistent/dir/r.keys
answ.dat|answ.dat
END

echo "--- a damaged settings file"
mkdir -p "$XDG_CONFIG_HOME/vornak"
printf 'volume = 30\nvolum = 40\n' > "$XDG_CONFIG_HOME/vornak/vornak.conf"
headless --mute
[[ $status -eq 1 && $(wc -l < err.txt) -eq 2 ]] || fail "status $status, $(cat err.txt)"
grep -q "vornak.conf: line 2: unknown setting 'volum'" err.txt || fail "$(head -1 err.txt)"
echo "ok: $(head -1 err.txt)"

echo "--- in a window"
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || fail "$tool is needed for this test (scripts/deps.sh)"
done
x_server_start 1280x1024x24

status=0
timeout 20 "$vornak" --volume=7 --bogus > out.txt 2> err.txt || status=$?
[[ $status -eq 2 ]] || fail "a bad option with a display: status $status"
[[ -z $(xdotool search --name '^Devor Vornak$' 2> /dev/null) ]] || fail "a window opened"
echo "ok: status 2, no window"

printf '# mine\nvolume = 70\n' > "$XDG_CONFIG_HOME/vornak/vornak.conf"
"$vornak" --volume 40 > out.txt 2> err.txt &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
[[ -n "$win" ]] || fail "no window: $(cat err.txt)"
xdotool windowfocus --sync "$win"
sleep 1
xdotool key alt+Return
for _ in $(seq 50); do
  grep -q 'fullscreen = yes' "$XDG_CONFIG_HOME/vornak/vornak.conf" && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || fail "vornak ended with status $?"
conf=$(cat "$XDG_CONFIG_HOME/vornak/vornak.conf")
grep -q '^fullscreen = yes$' <<< "$conf" || fail "Alt+Enter was not saved: $conf"
grep -q '^volume = 70$' <<< "$conf" || fail "--volume 40 was saved: $conf"
[[ $(ls -A "$XDG_CONFIG_HOME/vornak") == vornak.conf ]] || fail "left behind: $(ls -A "$XDG_CONFIG_HOME/vornak")"
[[ $conf == $'# mine\nvolume = 70\nfullscreen = yes' ]] || fail "the file was not kept as written: $conf"
echo "ok: Alt+Enter saved, --volume 40 kept for the run only, the rest of the file as written"

# With nowhere to keep the settings, the first change says so, once.
env -u HOME -u XDG_CONFIG_HOME "$vornak" > out.txt 2> err.txt &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
[[ -n "$win" ]] || fail "no window: $(cat err.txt)"
xdotool windowfocus --sync "$win"
sleep 1
! grep -q settings err.txt || fail "said before any change: $(cat err.txt)"
xdotool key alt+Return
sleep 1
xdotool key alt+Return
sleep 1
kill -TERM "$pid"
wait "$pid" || fail "vornak ended with status $?"
nowhere='vornak: nowhere to keep the settings (HOME and XDG_CONFIG_HOME are not set); changes last for this run only'
[[ $(grep -c settings err.txt) -eq 1 ]] && grep -qxF "$nowhere" err.txt ||
  fail "two changes with nowhere to keep them said: $(cat err.txt)"
echo "ok: $(grep settings err.txt)"

# The screen is 1280 x 1024: neither a 16384 x 16384 window nor scale 3 (1992 x 1512) fits.
rm -f "$XDG_CONFIG_HOME/vornak/vornak.conf"
while IFS='|' read -r args size line; do
  # shellcheck disable=SC2086
  "$vornak" $args > out.txt 2> err.txt &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name '^Devor Vornak$' | head -1)
  [[ -n "$win" ]] || fail "$args: no window: $(cat err.txt)"
  sleep 0.5
  got=$(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  kill -TERM "$pid"
  wait "$pid" || fail "$args: vornak ended with status $?"
  [[ "$got" == "$size" ]] || fail "$args: the window is $got, not $size"
  # (The other line says there is no sound device.)
  [[ $(grep -c 'screen' err.txt) -eq 1 ]] && grep -qxF "$line" err.txt || fail "$args: $(cat err.txt)"
  echo "ok: $args -> $got, $(grep screen err.txt)"
done << 'END'
--window 16384x16384|1280x1024|vornak: a 16384x16384 window is more than the largest screen shows (1280x1024); it is 1280x1024
--window 2000x700|1280x700|vornak: a 2000x700 window is more than the largest screen shows (1280x1024); it is 1280x700
--scale 3|664x504|vornak: scale 3 is more than the largest screen shows (1280x1024); the window is scale 1, 664x504
END
echo "options test passed"
