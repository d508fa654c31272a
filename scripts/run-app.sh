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
# script names; scripts/screenshot.sh takes a picture of it. Ctrl+C ends the application as its
# Exit does (a running session saved), then the simulated target and the virtual display.
#
# TARVEX_NO_BUILD=1 starts what the build folder holds without building it first (the script's
# own test, which runs on a build already made).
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
  [ "${TARVEX_NO_BUILD:-}" = 1 ] || "$root/scripts/build.sh" "${targets[@]}"
  if [ "$mode" != range ]; then
    TARVEX_RUN_APP_MODE="$mode" exec "$root/scripts/netns-run.sh" "$0" "$@"
  fi
fi

# What the script starts (the simulated target, the application, the virtual display) runs in a
# session of its own (setsid), out of the terminal's process group: Ctrl+C in the terminal reaches
# this script alone, which hands it to the application (it ends as its Exit does, its session
# saved), and only then ends the target and the display. SIGTERM and a closed terminal (SIGHUP,
# handed on as SIGTERM) end it the same way. Whichever way it ends, nothing the script started is
# left running, its temporary folder is removed, and the status is the application's.
target=''
application=''
handed=no
cleanup() {
  set +e
  if [ -n "$application" ] && kill -0 "$application" 2>/dev/null; then
    kill -TERM "$application" 2>/dev/null
    wait "$application" 2>/dev/null
  fi
  if [ -n "$target" ]; then
    kill "$target" 2>/dev/null
    wait "$target" 2>/dev/null
  fi
  if declare -F stop_virtual_display >/dev/null; then stop_virtual_display; fi
}
# A signal before the application runs ends the script (the EXIT trap cleans up); once it runs, the
# application gets it and the script waits for its end.
hand_on() {
  if [ -z "$application" ]; then exit $((128 + $2)); fi
  handed=yes
  kill -"$1" "$application" 2>/dev/null || true
}
trap cleanup EXIT
trap 'hand_on INT 2' INT
trap 'hand_on TERM 15' TERM
trap 'hand_on TERM 1' HUP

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
  setsid "$bin/fake_target" --demo >"${TMPDIR:-/tmp}/tarvex-demo-target.log" 2>&1 &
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

# In the background, so that a signal's trap runs while the script waits: `wait` returns early for
# each signal handed on, and is asked again until the application has ended. setsid execs the
# application in place (a background job leads no process group), so $! is the application.
setsid "$bin/tarvex" "${arguments[@]}" &
application=$!
while :; do
  handed=no
  status=0
  wait "$application" || status=$?
  [ "$handed" = yes ] || break
  # A signal came: the application is still ending, or ended as it came (its status still kept).
  if kill -0 "$application" 2>/dev/null; then continue; fi
  kept=0
  wait "$application" 2>/dev/null || kept=$?
  [ "$kept" -eq 127 ] || status=$kept
  break
done
application=''
exit "$status"
