#!/usr/bin/env bash
# The window destroyed from outside (xdotool windowclose) at random moments, many times, on
# an X server with a window manager (openbox) and on one without: every run must end with
# status 0 within a second. Prints the figures: runs, hangs, other statuses, time to end.
# tests/real/window_life_test.sh runs a few of the same in the suite.
#
#   bash tests/soak/window_destroy_soak.sh <vornak> [RUNS]     (default 100 on each server)
set -euo pipefail

[[ $# -ge 1 && -x "$1" ]] || { echo "usage: $0 <vornak> [RUNS]" >&2; exit 2; }
vornak=$(realpath "$1")
runs=${2:-100}
for tool in xdotool openbox Xvfb; do
  command -v "$tool" > /dev/null || { echo "$tool is needed (scripts/deps.sh)" >&2; exit 1; }
done
# shellcheck source=../real/support/x_server.sh
source "$(dirname "$0")/../real/support/x_server.sh"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
cd "$work" || exit 1

bad=0
# One server's runs: windowclose at a moment from 0 to 4 s after the window appears (the
# title's drawing, its music, its pause), or at the main menu's prompt one run in five.
soak() {
  local name=$1 run pid win since status took ended times=()
  local hangs=0 others=0
  for ((run = 1; run <= runs; run++)); do
    mkdir -p "$name-$run"
    (cd "$name-$run" && exec env SDL_AUDIODRIVER=dummy VORNAK_TRACE=trace.txt "$vornak" \
      > out.txt 2> err.txt) &
    pid=$!
    win=$(timeout 20 xdotool search --sync --pid "$pid" 2> /dev/null | head -1 || true)
    if ((run % 5 == 0)); then
      for _ in $(seq 300); do [[ -s "$name-$run/trace.txt" ]] && break; sleep 0.1; done
    else
      sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", r % 400 / 100 }')"
    fi
    since=$(date +%s.%N)
    xdotool windowclose "$win" 2> /dev/null || true  # (a run without a window hangs below)
    ended=
    for _ in $(seq 250); do
      kill -0 "$pid" 2> /dev/null || { ended=yes && break; }
      sleep 0.02
    done
    if [[ -z "$ended" ]]; then
      hangs=$((hangs + 1))
      echo "$name run $run: still running 5 s after the window went" >&2
      kill -KILL "$pid" || true
      wait "$pid" 2> /dev/null || true
    else
      took=$(awk -v a="$since" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
      status=0
      wait "$pid" || status=$?
      times+=("$took")
      if ((status != 0)); then
        others=$((others + 1))
        echo "$name run $run: status $status: $(head -c 200 "$name-$run/err.txt")" >&2
      fi
    fi
    rm -rf "$name-$run"
  done
  local figures
  figures=$(printf '%s\n' "${times[@]}" | sort -n | awk '
    { t[NR] = $1; sum += $1 }
    END { if (NR) printf "median %.2f s, mean %.2f s, longest %.2f s", t[int((NR + 1) / 2)], sum / NR, t[NR] }')
  echo "$name: $runs runs, $hangs hangs, $others other statuses; time to end: $figures"
  local longest=${times[0]:-0} t
  for t in "${times[@]}"; do longest=$(awk -v a="$longest" -v b="$t" 'BEGIN { print (b > a ? b : a) }'); done
  awk -v t="$longest" 'BEGIN { exit !(t > 1.0) }' && echo "$name: some run took over a second" &&
    bad=1
  ((hangs + others == 0)) || bad=1
}

x_server_start 1280x1024x24
soak bare
x_server_start 1280x1024x24
x_window_manager
soak openbox
exit "$bad"
