# shellcheck shell=bash
# The keeper of one of x_server.sh's virtual X servers: runs the server as a child of its
# own, writes the server's pid in DIR/pid, and once the server ends, how and when in
# DIR/ended ("HH:MM:SS.mmm STATUS", 128 + N for signal N), so that a failing test can say
# what became of its server. Started by x_server.sh with --pdeathsig TERM: it goes with the
# script, and the server, started the same way, with it.
#
#   bash x_server_keeper.sh DIR SERVER [ARGUMENT]...
#     the server's fd 3 is DIR/display (a fifo: Xvfb -displayfd 3), its output DIR/log
dir=$1
shift
exec 2>> "$dir/log"  # (the shell's own word on how the server ended, "Killed" and such)
setpriv --pdeathsig TERM "$@" 3> "$dir/display" > "$dir/log" 2>&1 < /dev/null &
server=$!
echo "$server" > "$dir/pid.new" && mv "$dir/pid.new" "$dir/pid"
wait "$server"
status=$?
echo "$(date +%T.%3N) $status" > "$dir/ended"
