#!/usr/bin/env bash
# Runs a command in a network namespace and on an X display of its own: a private loopback with the
# target's addresses (scripts/netns-run.sh) and a fresh Xvfb at 1920x1080x24, both ended with the
# command. UI tests take the keyboard focus of their display, and a fake target takes the target's
# fixed address: each with its own, they run side by side. Xvfb picks a free display number itself
# (-displayfd), so two started at once never collide.
#
#   scripts/own-display.sh <command> [args...]
set -uo pipefail
if [ "${TARVEX_OWN_DISPLAY:-}" != 1 ]; then
  export TARVEX_OWN_DISPLAY=1
  TARVEX_IN_NETNS='' exec "$(dirname "$0")/netns-run.sh" "$0" "$@"
fi
dir="$(mktemp -d)"
server=''
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi; rm -rf "$dir"' EXIT
# Servers started in the same instant may fail to compile their keymap (xkbcomp's files collide):
# such a start is tried again after a short, random pause.
number=''
for attempt in 1 2 3 4 5; do
  rm -f "$dir/display"
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  server=$!
  read -r number <"$dir/display" || true
  [ -n "$number" ] && break
  wait "$server" 2>/dev/null
  server=''
  sleep "0.$((RANDOM % 9 + 1))"
done
if [ -z "$number" ]; then
  echo "own-display.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
