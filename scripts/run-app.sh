#!/usr/bin/env bash
# Installs what is missing, builds and starts the application.
#
#   scripts/run-app.sh [application arguments]           isolated (the default)
#   scripts/run-app.sh --demo [application arguments]    isolated, with a simulated target
#   scripts/run-app.sh --range [application arguments]   on this machine's own network
#
# Isolated, the application runs inside a private network namespace (scripts/netns-run.sh): it
# reaches nothing beyond this machine, and the target's default address 192.168.109.109 is on the
# namespace's loopback, where nothing answers. --demo starts the fake target of the tests there as
# a simulated 10 m target: it answers the handshake and, once the scoring screen has connected,
# fires a shot every few seconds. The application then opens on a practice session, unless the
# arguments name another match (--scoring-screen=<mode>[:<event>], such as match60:airRifle10m).
# --range runs the application on this machine's own network, where it reaches the range's
# targets: nothing isolates it then.
#
# On a machine without a display the window is on a virtual display of its own (Xvfb), which the
# script names; scripts/screenshot.sh takes a picture of it. Ctrl+C ends the application.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${TARVEX_BUILD_DIR:-$root/build}/bin"

mode=isolated
case "${1:-}" in
  --demo) mode=demo; shift ;;
  --range) mode=range; shift ;;
esac

# The first pass builds, then starts this script again inside the namespace (the isolated modes),
# where TARVEX_RUN_APP_MODE says the mode and the arguments are the application's.
if [ -n "${TARVEX_RUN_APP_MODE:-}" ]; then
  mode="$TARVEX_RUN_APP_MODE"
  unset TARVEX_RUN_APP_MODE
else
  targets=(tarvex)
  [ "$mode" = demo ] && targets+=(fake_target)
  "$root/scripts/build.sh" "${targets[@]}"
  if [ "$mode" != range ]; then
    TARVEX_RUN_APP_MODE="$mode" exec "$root/scripts/netns-run.sh" "$0" "$@"
  fi
fi

target=''
cleanup() {
  if [ -n "$target" ]; then
    kill "$target" 2>/dev/null
    wait "$target" 2>/dev/null
  fi
  if declare -F stop_virtual_display >/dev/null; then stop_virtual_display; fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  . "$root/scripts/lib/virtual-display.sh"
  start_virtual_display 1920x1080x24
  trap cleanup EXIT
  echo "No display here: the window is on the virtual display $DISPLAY."
  echo "  A picture of it:      $root/scripts/screenshot.sh $DISPLAY tarvex.png"
  echo "  To end the application: Ctrl+C here."
fi

arguments=("$@")
if [ "$mode" = demo ]; then
  "$bin/fake_target" --demo >"${TMPDIR:-/tmp}/tarvex-demo-target.log" 2>&1 &
  target=$!
  echo "A simulated target answers at 192.168.109.109:10901 (its log: ${TMPDIR:-/tmp}/tarvex-demo-target.log)."
  named=no
  for argument in "$@"; do
    case "$argument" in --scoring-screen=*) named=yes ;; esac
  done
  [ "$named" = yes ] || arguments=(--scoring-screen=practice "$@")
elif [ "$mode" = range ]; then
  echo "On this machine's own network: the application reaches the targets of the range."
fi

# Not exec: the trap above ends the simulated target and the virtual display with the application.
status=0
"$bin/tarvex" "${arguments[@]}" || status=$?
exit "$status"
