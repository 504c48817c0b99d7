#!/usr/bin/env bash
# A real session in vornak's window, on an X server of its own, recorded and then replayed:
# - PrintScreen at the main menu saves a PNG in $XDG_PICTURES_DIR/vornak equal, pixel for
#   pixel and colour for colour, to vornak-replay's shot of that moment;
# - Ctrl+Shift+V pastes twelve lines from the clipboard into the twelve answers, the middle
#   button the selection "1" and Enter into the next prompt;
# - text that xdotool types without key-downs of their own ("él está", Backspace, "á", Left,
#   "ñ") reaches the line in order (xdotool sends a capital É as é, so the line has none);
# - vornak --record writes the session; vornak-replay, given no --clock, takes the clock
#   from the recording and waits for the same prompts at the same ticks with the same
#   pictures (compared with dumps of the window) and the same answ.dat;
# - vornak --play plays the recording in the window with its timing, to the same prompts at
#   the same ticks and the same pictures, and the keyboard still works beside it: the last
#   line, the exit, is typed by hand.
#
# The window's ticks are those of the replay plus the real program's own computing time,
# which virtual time does not have: on an idle machine 0 or 1, and 2 after a save; more on a
# busy one, and a whole clock tick more when that computing pushes the start of a pause past
# a tick of the clock. The window's folders are in memory (a tmpfs) where the machine has
# one, so that a save does not wait for a disk that other programs keep busy. Keys go down at the recorded times,
# so such a lag never adds up, and the window is never ahead.
#
#   bash session_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak replay -- "$@"
needs Xvfb xdotool xclip xwd python3
scratch
x_server_start 1280x1024x24

# No sound device: the speaker's timer keeps the steady clock's time, as the replay does.
export SDL_AUDIODRIVER=none
tolerance=8  # sound ticks of 1.7 ms; idle, the window is at most 2 behind
# A sanitizer build computes several times slower.
[[ -n "${VORNAK_SANITIZED:-}" ]] && tolerance=16
unset SDL_VIDEODRIVER COMSPEC
# The window's folders, where it saves answ.dat and the screenshot, in memory where the
# machine has a tmpfs for it: a save waits for the disk (fsync), and on a disk that other
# programs keep busy that wait alone can pass the tolerance, which is for computing time.
files=$work
if [[ $(findmnt -n -o FSTYPE -T /dev/shm 2> /dev/null) == tmpfs && -w /dev/shm ]]; then
  files=$(mktemp -d /dev/shm/vornak-session.XXXXXX)
  at_exit "rm -rf '$files'"
fi
export HOME=$work/home XDG_PICTURES_DIR=$files/pictures XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" replayed "$files/real" "$files/played"
[[ $files == "$work" ]] || ln -s "$files/real" "$files/played" .

answers=$(for n in $(seq 12); do printf 'Pasted answer %d\\n' "$n"; done)
cat > plan.txt << EOF
prompt
key Print
type a
key Return
prompt
type b
key Return
prompt
clipboard $answers
key ctrl+shift+v
reach 14
prompt
selection 1\\n
click 2
prompt
type él está
key BackSpace
type á
key Left
type ñ
key Return
prompt
type n
key Return
prompt
type e
key Return
prompt
key space
prompt
type d
key Return
prompt
type x
key Return
end
EOF

echo "--- the real session, recorded"
(cd real && VORNAK_TRACE=$work/trace.txt /usr/bin/python3 "$here/session_drive.py" drive \
  --plan "$work/plan.txt" --trace "$work/trace.txt" --dumps "$work/dumps" -- \
  "$vornak" --record "$work/session.keys" 2> "$work/err.txt") ||
  fail "the session in the window: $(cat err.txt)"
# Nothing on stderr but the line about the missing sound device.
! grep -v 'no usable sound device' err.txt || fail "vornak said more than that"

echo "$(grep -c '^@at' session.keys) timed lines recorded"

echo "--- the recording replayed"
(cd replayed && "$replay" --keys ../session.keys --transcript ../replay.txt --shots ../shots) ||
  fail "vornak-replay refused the recording"
/usr/bin/python3 "$here/session_drive.py" compare --trace trace.txt --transcript replay.txt \
  --dumps dumps --shots shots --tolerance "$tolerance" || fail "the replay differs from the real session"
cmp real/answ.dat replayed/answ.dat || fail "the replay saved other answers"
echo "ok: the same answ.dat"

echo "--- paste and text without key-downs"
{
  printf '\x82l est\xa4\r\n'
  for n in $(seq 2 12); do printf 'Pasted answer %d\r\n' "$n"; done
} > expected.dat
cmp real/answ.dat expected.dat || fail "answ.dat holds: $(od -c real/answ.dat | head -8)"
echo "ok: twelve pasted answers, the first then retyped as text alone, as CP437 bytes:" \
  "$(head -c 7 real/answ.dat | od -An -tx1)"

echo "--- the screenshot"
shots=("$XDG_PICTURES_DIR"/vornak/vornak-*.png)
[[ ${#shots[@]} -eq 1 && -f "${shots[0]}" ]] || fail "not one screenshot: ${shots[*]}"
[[ $(basename "${shots[0]}") =~ ^vornak-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "named ${shots[0]}"
/usr/bin/python3 - "$here/support" "${shots[0]}" shots/0001.png << 'END' ||
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import proof_picture
a, b = proof_picture.load_shot(sys.argv[2]), proof_picture.load_shot(sys.argv[3])
same = (a.width, a.height, a.pixels, a.palette[:16]) == (b.width, b.height, b.pixels, b.palette[:16])
print('%dx%d, %d pixels differ, palettes %s' % (a.width, a.height,
      sum(x != y for x, y in zip(a.pixels, b.pixels)), 'equal' if a.palette == b.palette else 'differ'))
sys.exit(0 if same else 1)
END
  fail "the screenshot is not the replay's shot of the main menu"
echo "ok: the screenshot is the replay's shot of that moment"

echo "--- the recording played in the window, the exit typed by hand"
head -n -2 session.keys > demo.keys
[[ $(tail -n 2 session.keys | tail -n 1) == x ]] || fail "the recording does not end with the exit"
cat > play_plan.txt << 'END'
reach 20
prompt
type x
key Return
end
END
(cd played && VORNAK_TRACE=$work/play_trace.txt /usr/bin/python3 "$here/session_drive.py" drive \
  --plan "$work/play_plan.txt" --trace "$work/play_trace.txt" --dumps "$work/play_dumps" -- \
  "$vornak" --play "$work/demo.keys" 2> "$work/play_err.txt") || fail "playing: $(cat play_err.txt)"
/usr/bin/python3 "$here/session_drive.py" compare --trace play_trace.txt --transcript replay.txt \
  --dumps play_dumps --shots shots --tolerance "$tolerance" || fail "the played session differs from the replay"
cmp real/answ.dat played/answ.dat || fail "the played session saved other answers"
echo "session test passed"
