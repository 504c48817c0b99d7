# shellcheck shell=bash
# Sourced by the real-window tests that run side by side: a scratch folder, the current one,
# and `start_x_server`, which starts an X server of the test's own (tests/real/support/x_server.sh) and
# sets DISPLAY. The folder, the server and every process the test started go when it ends,
# however it ends.

# shellcheck source=support/x_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/support/x_server.sh"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
cd "$work" || exit 1

start_x_server() {
  x_server_start 1280x1024x24
}
