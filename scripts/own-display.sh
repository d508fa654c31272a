#!/usr/bin/env bash
# Runs a command in a network namespace and on an X display of its own: a private loopback with the
# target's addresses (scripts/netns-run.sh) and a fresh Xvfb at 1920x1080x24, both ended with the
# command. UI tests take the keyboard focus of their display, and a fake target takes the target's
# fixed address: each with its own, they run side by side.
#
#   scripts/own-display.sh <command> [args...]
set -uo pipefail
if [ "${TARVEX_OWN_DISPLAY:-}" != 1 ]; then
  export TARVEX_OWN_DISPLAY=1
  TARVEX_IN_NETNS='' exec "$(dirname "$0")/netns-run.sh" "$0" "$@"
fi
. "$(dirname "$0")/lib/virtual-display.sh"
start_virtual_display 1920x1080x24 || exit 1
"$@"
