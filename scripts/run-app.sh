#!/usr/bin/env bash
# Installs what is missing, builds and starts the application.
#
#   scripts/run-app.sh [application arguments]           isolated (the default)
#   scripts/run-app.sh --demo [application arguments]    isolated, with a simulated target
#   scripts/run-app.sh --range [application arguments]   on this machine's own network
#   scripts/run-app.sh --help                            this script's options
#
# Isolated, the application runs inside a private network namespace (scripts/netns-run.sh): it
# reaches nothing beyond this machine, and the target's default address 192.168.109.109 is on the
# namespace's loopback, where nothing answers. --demo starts the fake target of the tests there as
# a simulated 10 m target: it answers the handshake and, once the scoring screen has connected,
# fires a shot every few seconds. The application then opens on a practice session once the safety
# guidelines are accepted, unless the arguments name another match
# (--scoring-screen=<mode>[:<event>], such as match60:airRifle10m). --range runs the application on
# this machine's own network, where it reaches the range's targets: nothing isolates it then.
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

usage() {
  cat <<'EOF'
Usage: scripts/run-app.sh [--demo | --range] [application arguments]

Builds the application (installing what is missing) and starts it.
  (no option)  isolated: in a private network namespace, reaching nothing beyond this machine
  --demo       isolated, with a simulated 10 m target that fires a shot every 3 seconds; the
               application opens on a practice (after the safety guidelines) unless the arguments
               name another match, such as --scoring-screen=match60:airRifle10m
  --range      on this machine's own network, to reach the range's targets
  -h, --help   print this help and end

The arguments after the option go to the application: build/bin/tarvex --help lists them.
Without a display the window is on a virtual display of its own, which the script names.
Ctrl+C ends the application as its Exit does, then what the script started.
EOF
}

mode=isolated
case "${1:-}" in
  --demo) mode=demo; shift ;;
  --range) mode=range; shift ;;
  -h|--help) usage; exit 0 ;;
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
# handed on as SIGTERM) end it the same way. However many signals come and whenever they come,
# the application is asked to end once more at most per signal, nothing the script started is left
# running, its temporary folder is removed, and the status is the application's.
#
# phase: before (the application not started: a signal ends the script), running (a signal is
# handed on to the application), ending (the application has ended: the end under way is the one
# asked for, and further signals are ignored).
phase=before
pending=''
target=''
application=''
work=''
cleanup() {
  set +e
  trap '' INT TERM HUP
  phase=ending
  if [ -n "$application" ] && kill -0 "$application" 2>/dev/null; then
    kill -TERM "$application" 2>/dev/null
    wait "$application" 2>/dev/null
  fi
  if [ -n "$target" ]; then
    kill "$target" 2>/dev/null
    wait "$target" 2>/dev/null
  fi
  if declare -F stop_virtual_display >/dev/null; then stop_virtual_display; fi
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
on_signal() { # <signal to hand on> <status of a script ended by it>
  case "$phase" in
    before) exit "$2" ;;
    running) pending="$1" ;;
  esac
}
trap cleanup EXIT
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM
trap 'on_signal TERM 129' HUP

# The application takes SIGINT and SIGTERM from the moment its event loop can answer them; sent
# before, a signal would be lost (a job started in the background ignores SIGINT until then) or
# cut its start short. So the pending signal is handed on once the application's handler is in
# place (its SigCgt), or given up when the application has ended meanwhile; an application that
# never takes it (hung in its start) gets SIGTERM after a while.
catches() { # <signal number>: the application has a handler for it
  local line
  line="$(grep -m1 '^SigCgt:' "/proc/$application/status" 2>/dev/null)" || return 1
  (( (16#${line##*[[:space:]]} >> ($1 - 1)) & 1 ))
}
alive() {
  kill -0 "$application" 2>/dev/null && ! grep -q '^State:[[:space:]]*Z' "/proc/$application/status" 2>/dev/null
}
hand_on() {
  local signal="$pending" number=15 tries=0
  [ "$signal" = INT ] && number=2
  while alive && ! catches "$number"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 400 ]; then signal=TERM; break; fi
    sleep 0.05
  done
  pending=''
  kill -"$signal" "$application" 2>/dev/null || true
}

# The application's runtime folder (XDG_RUNTIME_DIR: Qt's, the sound server's), where the session
# gives none: one of this run's own, removed with it.
work="$(mktemp -d "${TMPDIR:-/tmp}/tarvex-run.XXXXXX")"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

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
  # What the application will find: the machine's own IPv4 networks, where the range's targets
  # answer (loopback aside).
  networks="$(ip -4 -o addr show scope global 2>/dev/null | awk '$2 != "lo" { printf "%s%s %s", sep, $2, $4; sep = ", " }')"
  if [ -n "$networks" ]; then
    echo "On this machine's own network ($networks): the application looks for the range's targets there."
  else
    echo "This machine has no network but loopback: the application runs, but no target of a range can answer it."
  fi
fi

# In the background, so that a signal's trap runs while the script waits: `wait` returns early for
# each signal, which is then handed on, and is asked again until the application has ended.
# setsid execs the application in place (a background job leads no process group), so $! is the
# application.
phase=running
setsid "$bin/tarvex" "${arguments[@]}" &
application=$!
status=''
while [ -z "$status" ]; do
  [ -z "$pending" ] || hand_on
  code=0
  wait "$application" || code=$?
  # Under 129 it is the application's own status; above, it may be a signal that came meanwhile.
  if [ "$code" -le 128 ]; then
    status=$code
  elif ! alive; then
    # Ended: its status, unless the wait above already took it (then it was that one).
    kept=0
    wait "$application" 2>/dev/null || kept=$?
    if [ "$kept" -eq 127 ]; then status=$code; else status=$kept; fi
  fi
done
trap '' INT TERM HUP
phase=ending
application=''
exit "$status"
