# shellcheck shell=bash disable=SC2034
# The one preamble of the real-window tests (tests/real/*.sh) and, through
# tests/windows/windows_common.sh, of the wine ones; sourced, not run, so it takes its
# strictness (set -euo pipefail) from the test that sources it. Each test starts with
#
#   set -euo pipefail
#   source "$(dirname "$0")/support/preamble.sh"
#   programs vornak replay -- "$@"     (or `programs vornak -- "$@"`)
#   needs TOOL...
#   scratch
#
# Sourcing it sets $here (the test's folder) and $support (this one), $ran_in (the folder the
# test was started in), gives `fail MESSAGE`, and sources x_server.sh: a HOME of the test's
# own, `at_exit`, and on exit the end of every process the test started, its X servers last.
#   programs NAME... -- ARG...  sets each NAME to the absolute path of the matching ARG, which
#                               must be an executable; otherwise fails with the usage
#   needs TOOL...               fails unless every TOOL is on PATH; the TOOL "PIL" stands for
#                               python3's imaging library
#   scratch                     makes $work, a fresh folder removed on exit, and goes there
#   frozen_clock STAMP [VAR=VALUE...]
#                               sets the array $frozen to a command prefix that runs a program
#                               with the wall clock standing still at STAMP ("YYYY-MM-DD
#                               hh:mm:ss", UTC) while the monotonic clock runs on
#   await_end PID SECONDS       waits up to SECONDS for PID, a process the test started, to
#                               end and sets $status to its exit status; returns 1 (and
#                               leaves $status alone) while it still runs
#   cpu_ms PID SECONDS          sleeps SECONDS and prints the CPU time PID took meanwhile,
#                               user and system, in ms

fail() {
  echo "FAIL: $*"
  exit 1
}

here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ran_in=$(pwd)
vornak='' replay='' work=''  # set by programs and scratch
# shellcheck source=x_server.sh
source "$support/x_server.sh"

programs() {
  local names=()
  while [[ $# -gt 0 && "$1" != -- ]]; do names+=("$1") && shift; done
  [[ $# -gt 0 ]] && shift
  [[ $# -ge ${#names[@]} ]] || fail "usage: $0 <vornak> <vornak-replay>"
  local name
  for name in "${names[@]}"; do
    [[ -x "$1" ]] || fail "usage: $0 <vornak> <vornak-replay>"
    printf -v "$name" '%s' "$(realpath "$1")"
    shift
  done
}

needs() {
  local tool
  for tool in "$@"; do
    if [[ "$tool" == PIL ]]; then
      /usr/bin/python3 -c 'import PIL' 2> /dev/null || fail "python3-pil is needed (scripts/deps.sh)"
    else
      command -v "$tool" > /dev/null || fail "$tool is needed for this test (scripts/deps.sh)"
    fi
  done
}

scratch() {
  work=$(mktemp -d)
  at_exit 'rm -rf "$work"'
  cd "$work" || exit 1
}

# libfaketime is preloaded without faketime's own wrapper: the wrapper names a semaphore and
# a shared-memory block after its pid and leaves them behind when it is killed, so a later
# wrapper that gets the same pid fails with "sem_open: File exists"; a clock that stands
# still needs neither.
frozen_clock() {
  local library
  library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -1)
  [[ -n "$library" ]] || fail "libfaketime is needed for this test (faketime)"
  frozen=(env "LD_PRELOAD=$library" "FAKETIME=$1" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1
    "${@:2}")
}

await_end() {
  local end=$((SECONDS + $2))
  while kill -0 "$1" 2> /dev/null && ((SECONDS < end)); do sleep 0.1; done
  kill -0 "$1" 2> /dev/null && return 1
  status=0
  wait "$1" || status=$?
}

cpu_ms() {
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $(((after - before) * 1000 / $(getconf CLK_TCK)))
}
