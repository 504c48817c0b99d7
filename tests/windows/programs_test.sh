#!/usr/bin/env bash
# vornak.exe and vornak-replay.exe started as from a terminal, under wine: --help and
# --version on stdout with '\n' line ends as on Linux (the streams are binary), a bad option
# one line and status 2, and --help saying what Windows lacks.
#   bash tests/windows/programs_test.sh WINE VORNAK_EXE REPLAY_EXE
set -euo pipefail
wine=$1 vornak=$2 replay=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for program in "$vornak" "$replay"; do
  name=$(basename "$program" .exe)
  "$wine" "$program" --help >"$scratch/help" 2>"$scratch/help.err" || fail "$name --help: status $?"
  [[ -s "$scratch/help" ]] || fail "$name --help printed nothing"
  grep -q $'\r' "$scratch/help" && fail "$name --help has CR LF line ends"
  head -1 "$scratch/help" | grep -q "^Usage: $name " || fail "$name --help: $(head -1 "$scratch/help")"
  "$wine" "$program" --version >"$scratch/version" 2>&1 || fail "$name --version: status $?"
  [[ "$(cat "$scratch/version")" == "$name "[0-9]* ]] || fail "$name --version: $(cat "$scratch/version")"
  status=0
  "$wine" "$program" --no-such-option >"$scratch/out" 2>"$scratch/err" || status=$?
  [[ $status -eq 2 ]] || fail "$name with a bad option: status $status"
  [[ ! -s "$scratch/out" ]] || fail "$name with a bad option wrote to stdout"
  [[ "$(head -1 "$scratch/err")" == "$name: unknown option '--no-such-option'" ]] ||
    fail "$name with a bad option: $(cat "$scratch/err")"
  echo "ok: $name --help, --version, a bad option"
done

"$wine" "$vornak" --help >"$scratch/help"
grep -q 'There is no speech on Windows' "$scratch/help" || fail "vornak --help does not say there is no speech"
grep -q 'APPDATA' "$scratch/help" || fail "vornak --help does not name %APPDATA%"
awk 'length > 80 { exit 1 }' "$scratch/help" || fail "vornak --help has a line over 80 columns"
echo "ok: vornak --help names Windows' places and its missing speech"

# A file named on the command line outside the ANSI code page arrives by its own name.
name="réponses ñ 日本.txt"
"$wine" "$replay" --transcript "$scratch/$name" >/dev/null 2>&1 || true
[[ -f "$scratch/$name" ]] || fail "vornak-replay.exe --transcript '$name' made: $(ls "$scratch")"
grep -q '^END ' "$scratch/$name" || fail "the transcript '$name': $(cat "$scratch/$name")"
echo "ok: a file named on the command line in any script keeps its name"
