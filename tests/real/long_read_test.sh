#!/usr/bin/env bash
# A long read of answ.dat in the real window: 16 GB of a sparse file (a first answer, then
# NULs, which the reader drops), far more than can be read while the test looks. Meanwhile
# - the picture stays as it was (two looks a second apart show the same pixels), also when
#   the window is resized: it is drawn again for the new size, as it is;
# - closing the window ends the program at once with status 0 and nothing on stderr, rather
#   than once the whole file has been read.
#
#   bash long_read_test.sh <vornak> <vornak-replay>
set -euo pipefail

# shellcheck source=support/real_window_common.sh
source "$(dirname "$0")/support/real_window_common.sh"
real_window_setup xwd convert compare python3 truncate -- "$@"
x_server_start 1920x1080x24

mkdir -p run
printf 'File 1\r\n' > run/answ.dat
truncate -s 16G run/answ.dat 2> /dev/null || {
  echo "skipped: this file system takes no sparse file of 16 GB"
  exit 77
}
(cd run && exec env SDL_AUDIODRIVER=dummy VORNAK_TRACE="$work/run/trace.txt" "$vornak" \
  > out.txt 2> err.txt) &
pid=$!
pids+=("$pid")
win=$(timeout 20 xdotool search --sync --pid "$pid" 2> /dev/null | head -1 || true)
[[ -n "$win" ]] || fail "no window"
prompts() { # N: waits until the trace has N prompts
  for _ in $(seq 300); do
    (($(wc -l < run/trace.txt 2> /dev/null || echo 0) >= $1)) && return 0
    sleep 0.1
  done
  return 1
}
look() { xwd -id "$win" -silent | convert xwd:- "$1"; }
# (compare's status 1 says the pictures differ: the figure tells how much.)
differs() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1; }
rmse() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'; }

prompts 1 || fail "no main menu"
xdotool windowfocus --sync "$win"
xdotool type --delay 60 a
xdotool key Return
prompts 2 || fail "no responses menu"
xdotool type --delay 60 a
xdotool key Return  # the reading begins
sleep 0.5
look a.png
sleep 1
look b.png
check "the picture stays as it was while the file is read ($(differs a.png b.png) pixels differ)" \
  test "$(differs a.png b.png)" == 0
check "the picture is there: $(convert a.png -format %k info:) colours" \
  test "$(convert a.png -format %k info:)" -ge 2
check "still reading" test "$(wc -l < run/trace.txt)" -eq 2

# Half the size: the picture laid out again comes close to the first look halved, where the
# window's old pixels left in place would be its top left quarter.
read -r width height < <(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 }
  END { print w, h }')
xdotool windowsize --sync "$win" $((width / 2)) $((height / 2))
sleep 0.7
look c.png
convert a.png -resize "$((width / 2))x$((height / 2))!" halved.png
convert a.png -crop "$((width / 2))x$((height / 2))+0+0" +repage corner.png
laid_out=$(rmse c.png halved.png)
left=$(rmse c.png corner.png)
check "resized, the picture is drawn again for the new size ($laid_out from the first look halved, $left from its corner)" \
  awk -v a="$laid_out" -v b="$left" 'BEGIN { exit !(a < b / 2) }'
look d.png
sleep 1
look e.png
check "and stays so ($(differs d.png e.png) pixels differ)" test "$(differs d.png e.png)" == 0

since=$(date +%s.%N)
python3 "$tools/x_close_window.py" "$win"
status= took=
for _ in $(seq 250); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.02
done
if ! kill -0 "$pid" 2> /dev/null; then
  took=$(awk -v a="$since" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  status=0
  wait "$pid" || status=$?
fi
check "closed during the read: status ${status:-none} after ${took:-more than 5} s" \
  eval 'test "${status:-x}" == 0 && awk -v t="$took" "BEGIN { exit !(t <= 1.5) }"'
check "nothing on stderr: $(head -c 200 run/err.txt)" test ! -s run/err.txt

((failed == 0)) || fail "see above"
echo "long read test passed"
