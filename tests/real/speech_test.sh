#!/usr/bin/env bash
# vornak --speak in its window, on an X server of its own, with a real speech-dispatcher
# whose only voice writes each text it gets into a file:
# - what is said, in order: the title and the menu, the prompt, each line typed, the ball's
#   question, the answer, the next question, the menu again without its lines (said before)
#   after "BAD DATA", the word for a refused key;
# - speaking changes no timing: the prompts come at the replay's ticks, as without speech;
# - with no speech-dispatcher to reach: one line on stderr, the same road, status 0.
#
#   bash speech_test.sh <vornak> <vornak-replay>
set -euo pipefail
# shellcheck source=support/preamble.sh
source "$(dirname "$0")/support/preamble.sh"
programs vornak replay -- "$@"
[[ -x /usr/bin/speech-dispatcher ]] || fail "speech-dispatcher is needed (scripts/deps.sh)"
scratch
x_server_start 1280x1024x24

export SDL_AUDIODRIVER=none HOME=$work/home XDG_CONFIG_HOME=$work/config
unset SDL_VIDEODRIVER COMSPEC
mkdir -p "$HOME" conf/modules
tolerance=8
[[ -n "${VORNAK_SANITIZED:-}" ]] && tolerance=16

# The server: ALSA's null device opens, nothing sounds, each sentence goes to said.txt.
cat > conf/speechd.conf << 'CONF'
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
LanguageDefaultModule "en" "record"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
cat > conf/modules/record.conf << CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $work/said.txt"
AddVoice "en" "MALE1" "plain"
GenericLanguage "en" "english" "utf-8"
CONF
/usr/bin/speech-dispatcher -s -t 0 -C "$work/conf" -m /usr/lib/speech-dispatcher-modules \
  -S "$work/speech.socket" -L "$work" -P "$work/speech.pid" > server.out 2>&1 &
for _ in $(seq 400); do
  [[ -S speech.socket ]] && break
  sleep 0.05
done
[[ -S speech.socket ]] || fail "speech-dispatcher did not start: $(cat server.out)"

# The road: the classic ball once, a reply the ball does not know (BAD DATA, the menu
# again), a key the editor refuses (Up), then a reply that ends the program.
cat > road.keys << 'KEYS'
b
will it rain
q
{Up}zz
KEYS
"$replay" --keys road.keys --clock 12:00:00.00 --transcript replay.txt > /dev/null

# Runs the road in the window; TRACE gets its prompts, err.txt its stderr.
run_window() {  # TRACE
  status=0
  VORNAK_TRACE=$1 timeout 60 "$vornak" --speak --play road.keys > /dev/null 2> all_err.txt ||
    status=$?
  # Without a sound device the speaker says so once; the rest is speech's.
  grep -v '^vornak: no usable sound device' all_err.txt > err.txt || true
}

# The prompts of the window against the replay's: the same texts, never ahead, behind by the
# real program's computing time at most, or by that and one clock tick (32 sound ticks) when
# that computing pushed the start of a pause past a tick of the clock.
same_road() {  # TRACE
  paste -d '|' <(sed '$d' replay.txt) "$1" | awk -F'|' -v tolerance="$tolerance" '
    { split($1, a, " "); split($2, b, " ")
      ta = a[1]; tb = b[1]; sub(/^[0-9]+ /, "", $1); sub(/^[0-9]+ /, "", $2)
      if ($1 != $2) { print "prompt " NR ": replay \"" $1 "\", window \"" $2 "\""; bad = 1 }
      else if (tb < ta || (tb - ta > tolerance && (tb - ta < 32 || tb - ta > 32 + tolerance))) {
        print "prompt " NR " \"" $1 "\": replay tick " ta ", window tick " tb; bad = 1 } }
    END { exit bad }' || fail "the window's road differs from the replay's"
  [[ $(wc -l < "$1") -eq $(($(wc -l < replay.txt) - 1)) ]] ||
    fail "$(wc -l < "$1") prompts in the window, the replay has $(($(wc -l < replay.txt) - 1))"
}

echo "--- speaking, with speech-dispatcher"
export SPEECHD_ADDRESS=unix_socket:$work/speech.socket SPEECHD_CMD=/bin/false
run_window spoken.txt
[[ $status -eq 0 ]] || fail "status $status: $(cat err.txt)"
[[ ! -s err.txt ]] || fail "stderr: $(cat err.txt)"
same_road spoken.txt
for _ in $(seq 100); do
  grep -q '^zz$' said.txt 2> /dev/null && break
  sleep 0.1
done
answers='Ask again later|Yes|It is decidedly so|Outlook not so good|Very doubtful|Signs point to yes|Most likely|As I see it yes|Dont count on it|My sources say no|Better not tell you now'
expected=("Devor Vornak" "By Verenko" "MENU" "(A) Change Responses of your Vornak"
  "(B) Classic Vornak" "(C) Custom Vornak" "(X) Exit Vornak" "Enter Selection" "b"
  "what do you want to ask the Vornak" "will it rain" "ANSWER"
  "do you want to ask again (Y or N)" "q" "BAD DATA" "Enter Selection" "refused" "zz")
# The voice runs once a sentence; its pieces come without their stops.
mapfile -t said < <(sed 's/^ *//; s/\. *$//' said.txt)
[[ ${#said[@]} -eq ${#expected[@]} ]] ||
  fail "said ${#said[@]} lines, expected ${#expected[@]}: $(printf '[%s] ' "${said[@]}")"
for i in "${!expected[@]}"; do
  if [[ ${expected[$i]} == ANSWER ]]; then
    [[ ${said[$i]} =~ ^($answers)$ ]] || fail "line $((i + 1)): '${said[$i]}' is no answer"
  else
    [[ ${said[$i]} == "${expected[$i]}" ]] ||
      fail "line $((i + 1)): said '${said[$i]}', expected '${expected[$i]}'"
  fi
done
echo "ok: said ${#said[@]} lines in order, the prompts at the replay's ticks"

echo "--- no speech-dispatcher to reach"
export SPEECHD_ADDRESS=unix_socket:$work/nobody.socket
run_window silent.txt
[[ $status -eq 0 ]] || fail "status $status: $(cat err.txt)"
[[ $(wc -l < err.txt) -eq 1 ]] && grep -q '^vornak: no speech: ' err.txt ||
  fail "stderr should be one line: $(cat err.txt)"
same_road silent.txt
echo "ok: $(cat err.txt)"
