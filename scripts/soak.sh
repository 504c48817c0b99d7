#!/usr/bin/env bash
# Long runs the suite keeps short, measured.
#
#   bash scripts/soak.sh save [RUNS] [MB]   (defaults: 500, 24)
#     kill -9 during large saves, RUNS times each way:
#     - the file service alone (tests/host/posix_save_crash_test.cpp), saving MB MB again and
#       again, killed at random moments, writing through unnamed and through named files;
#     - vornak-replay reading an answ.dat of MB MB and saving it back (responses menu A, the
#       ball, then E), killed at random moments of the save.
#     After each kill the old file must be whole (byte for byte the old or the new one) and
#     at most one killed process's temporary file may be there; the next save removes it.
#   bash scripts/soak.sh memory [ROUNDS]    the long virtual-time runs (bench/soak_run.sh)
#   bash scripts/soak.sh window-destroy [RUNS]   (default 100)
#     the real window destroyed from outside at random moments, RUNS times on a bare X
#     server and RUNS times under openbox (tests/soak/window_destroy_soak.sh): no hang, each
#     run ends with status 0 within a second.
#
# Uses the build in $VORNAK_BUILD_DIR, else build/ (bash scripts/build.sh first).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNAK_BUILD_DIR:-$root/build}
what=${1:-}
shift || true

soak_save() {
  local runs=${1:-500} mb=${2:-24}
  [[ -x "$build/tests/host_tests" && -x "$build/vornak-replay" ]] ||
    { echo "soak: build host_tests and vornak-replay in $build first" >&2; exit 1; }

  echo "== the file service: $runs kills of $mb MB saves each way"
  VORNAK_SAVE_KILLS=$runs VORNAK_SAVE_KILL_MB=$mb "$build/tests/host_tests" \
    --gtest_filter='SaveAfterACrash.KilledAtAnyMoment*' | grep -E '^  |OK \]|FAILED'

  echo "== vornak-replay: $runs kills during the save of a $mb MB answ.dat"
  python3 - "$build/vornak-replay" "$runs" "$mb" << 'EOF'
import os, random, signal, subprocess, sys, tempfile, time

replay, runs, mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
work = tempfile.mkdtemp(prefix='vornak-soak-')
answers = os.path.join(work, 'answ.dat')
# Comma-separated, so that the save (one answer a line) is told from the old file.
old = b','.join(bytes([97 + k]) * (mb * 1024 * 1024 // 12) for k in range(12))
new = b''.join(bytes([97 + k]) * (mb * 1024 * 1024 // 12) + b'\r\n' for k in range(12))
with_save = os.path.join(work, 'save.keys')
without = os.path.join(work, 'read.keys')
open(with_save, 'w').write('A\nA\nq\nN\nE\nx{NoEnter}\nD\n\n')
open(without, 'w').write('A\nA\nq\nN\nD\n\n')

def put_old():
    with open(answers, 'wb') as f:
        f.write(old)

def run(keys):
    start = time.monotonic()
    subprocess.run([replay, '--keys', keys], cwd=work, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start

def left():
    return [n for n in os.listdir(work) if n.startswith('.answ.dat.')]

put_old()
reading = min(run(without) for _ in range(3))
saving = min(run(with_save) for _ in range(3))
assert open(answers, 'rb').read() == new, 'a whole save writes the new form'
print(f'  one run: {reading:.3f} s reading, {saving:.3f} s with the save')
# The save is what comes after the reading; kill anywhere from a little before it to its end.
low, high = max(0.0, reading - 0.25 * (saving - reading)), saving * 1.05
whole = left_after = finished = 0
killed = []
for k in range(runs):
    put_old()
    child = subprocess.Popen([replay, '--keys', with_save], cwd=work, stdout=subprocess.DEVNULL)
    time.sleep(random.uniform(low, high))
    child.send_signal(signal.SIGKILL)
    child.wait()
    killed.append(child.pid)
    now = open(answers, 'rb').read()
    whole += now in (old, new)
    finished += now == new
    names = left()
    left_after += bool(names)
    # Each save first clears what the killed ones before left; one killed before it saved
    # clears nothing, so the one file there may be an earlier run's.
    if len(names) > 1 or (names and not any(f'.{pid}-' in names[0] for pid in killed)):
        sys.exit(f'kill {k}: more than one killed process left files: {names}')
put_old()
run(with_save)
after = len(left())
print(f'  {runs} kills: old file whole after {whole} ({finished} had finished the save), '
      f'a temporary file left after {left_after}, {after} left after the next save')
subprocess.run(['rm', '-rf', work])
sys.exit(0 if whole == runs and after == 0 else 1)
EOF
}

case "$what" in
  save) soak_save "$@" ;;
  memory) bash "$root/bench/soak_run.sh" "$build" "$@" ;;
  window-destroy) bash "$root/tests/soak/window_destroy_soak.sh" "$build/vornak" "$@" ;;
  *)
    echo "usage: bash scripts/soak.sh save [RUNS] [MB] | memory [ROUNDS] | window-destroy [RUNS]" >&2
    exit 2
    ;;
esac
