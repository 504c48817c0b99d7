#!/usr/bin/env bash
# Long runs on virtual time, measured:
# - the soak test (tests/soak) at ROUNDS rounds: heap in use and peak resident set of the
#   program itself after 1,000 rounds and at the end, and the virtual time per round;
# - vornak-replay at 1,000 and 10,000 rounds of "Y" at the ball: wall time and peak
#   resident set of the whole replay, which keeps every prompt's picture for --shots.
#
#   bash bench/soak_run.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 100000)
set -euo pipefail

build=${1:-build}
rounds=${2:-100000}
[[ -x "$build/tests/soak_test" && -x "$build/vornak-replay" ]] ||
  { echo "soak_run: build soak_test and vornak-replay in $build first" >&2; exit 1; }

echo "== soak_test, $rounds rounds"
VORNAK_SOAK_ROUNDS=$rounds "$build/tests/soak_test" | grep -E '^  |OK|FAILED'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== vornak-replay, rounds of \"Y\" at the ball"
for n in 1000 10000; do
  { echo B; for ((i = 0; i < n; i++)); do printf 'question\nY\n'; done; printf 'question\nN\n'; } \
    > "$work/keys$n.txt"
  python3 - "$build/vornak-replay" "$work/keys$n.txt" "$work/transcript$n.txt" "$n" << 'EOF'
import resource, subprocess, sys, time
replay, keys, transcript, n = sys.argv[1:]
start = time.monotonic()
status = subprocess.run([replay, '--keys', keys, '--transcript', transcript]).returncode
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
ticks = [int(line.split()[0]) for line in open(transcript) if line.endswith('(Y or N)\n')]
steps = sorted({b - a for a, b in zip(ticks, ticks[1:])})
print(f'  {n} rounds: status {status}, {seconds:.2f} s, peak resident set {peak} KB, '
      f'ticks per round {steps}')
EOF
done
