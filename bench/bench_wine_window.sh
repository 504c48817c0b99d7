#!/usr/bin/env bash
# Idle CPU at the main menu prompt of vornak.exe under wine against the Linux vornak, at the
# same time, each on a virtual X server of its own, both with SDL's dummy audio driver.
#   bench_wine_window.sh <vornak> <build-windows> <wine prefix> [IDLE_SECONDS]
# Each program's own trace (VORNAK_TRACE) tells when its prompt is up; 1.5 s later the
# scheduler's nanoseconds of all its threads (/proc/PID/task/*/schedstat) are read across
# IDLE_SECONDS (10) of wall time, and under wine those of the session's own wine server too,
# which does the program's waits and window messages for it.
# Prints "name value" lines: linux_idle_cpu_percent, wine_idle_cpu_percent,
# wineserver_idle_cpu_percent, idle_wall_s.
set -euo pipefail
vornak=$(realpath "$1")
vornak_exe=$(realpath "$2/vornak.exe")
template=$(realpath -m "$3")
idle_seconds=${4:-10}
support=$(cd "$(dirname "$0")/../tests/real/support" && pwd)
# shellcheck source-path=SCRIPTDIR source=../tests/real/support/x_server.sh
source "$support/x_server.sh"
# shellcheck source-path=SCRIPTDIR source=../tests/real/support/wine_prefix.sh
source "$support/wine_prefix.sh"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
cd "$work"
mkdir linux wine
export SDL_AUDIODRIVER=dummy

x_server_start 1280x1024x24
(cd linux && VORNAK_TRACE=trace.txt exec "$vornak" > out.txt 2> err.txt) &
linux_pid=$!
# Wine's session (its server, its desktop) on the second server: made once that is up.
x_server_start 1280x1024x24
wine_session "$template"
(cd wine && VORNAK_TRACE=trace.txt exec "$wine" "$vornak_exe" > out.txt 2> err.txt) &
wine_pid=$!
# The session's own wine server: the one serving this prefix.
server_pid=
for p in $(pgrep -x wineserver64); do
  if tr '\0' '\n' < "/proc/$p/environ" 2> /dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
    server_pid=$p
  fi
done
[[ -n "$server_pid" ]] || { echo "bench_wine_window: no wine server for $WINEPREFIX" >&2; exit 1; }

for dir in linux wine; do
  for _ in $(seq 600); do
    grep -q ' Enter Selection$' "$dir/trace.txt" 2> /dev/null && break
    sleep 0.1
  done
  grep -q ' Enter Selection$' "$dir/trace.txt" || {
    echo "bench_wine_window: the $dir program never reached the menu: $(cat "$dir/err.txt")" >&2
    exit 1
  }
done
sleep 1.5

process_ns() {  # PID: nanoseconds on the CPU of all its threads
  cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%d", s }'
}
now_ns() { date +%s%N; }
t0=$(now_ns)
l0=$(process_ns "$linux_pid")
w0=$(process_ns "$wine_pid")
s0=$(process_ns "$server_pid")
sleep "$idle_seconds"
l1=$(process_ns "$linux_pid")
w1=$(process_ns "$wine_pid")
s1=$(process_ns "$server_pid")
t1=$(now_ns)
kill -TERM "$linux_pid" 2> /dev/null || true
kill -KILL "$wine_pid" 2> /dev/null || true
{ wait "$linux_pid" "$wine_pid"; } 2> /dev/null || true
awk -v ns="$((t1 - t0))" -v l="$((l1 - l0))" -v w="$((w1 - w0))" -v s="$((s1 - s0))" 'BEGIN {
  printf "linux_idle_cpu_percent %.3f\nwine_idle_cpu_percent %.3f\n", 100 * l / ns, 100 * w / ns
  printf "wineserver_idle_cpu_percent %.3f\nidle_wall_s %.2f\n", 100 * s / ns, ns / 1e9 }'
