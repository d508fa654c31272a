#!/usr/bin/env bash
# Installs what is missing, builds and starts the application.
#
#   scripts/run-app.sh [application arguments]           isolated (the default)
#   scripts/run-app.sh --demo [application arguments]    isolated, with a simulated target
#   scripts/run-app.sh --range [application arguments]   on this machine's own network
#   scripts/run-app.sh --help                            this script's options and the application's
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
  -h, --help   print this help and the application's, and end

The arguments after the option go to the application (so --demo --help is the application's
help). One option at most: a second --demo or --range is refused.
Without a display the window is on a virtual display of its own, which the script names.
The terminal shows warnings and errors, each once; every line is in ~/Documents/app.log.
Ctrl+C ends the application as its Exit does, then what the script started.
EOF
}

# The application's own options, as the built application prints them (it needs no display).
application_usage() {
  echo
  if [ -x "$bin/tarvex" ]; then
    echo "The application's arguments ($bin/tarvex --help):"
    "$bin/tarvex" --help
  else
    echo "The application's arguments: $bin/tarvex --help lists them once it is built."
  fi
}

# A mistake in this script's own options: said with a pointer to --help, status 2 (as the
# application's own), before anything is built or started.
refuse() {
  echo "scripts/run-app.sh: $1" >&2
  echo "Try \"scripts/run-app.sh --help\" for the options it takes." >&2
  exit 2
}

# The first pass reads the options, builds, then starts this script again inside the namespace
# (the isolated modes), where TARVEX_RUN_APP_MODE says the mode and every argument is the
# application's: they are read once.
if [ -n "${TARVEX_RUN_APP_MODE:-}" ]; then
  mode="$TARVEX_RUN_APP_MODE"
  unset TARVEX_RUN_APP_MODE
else
  mode=isolated
  case "${1:-}" in
    --demo) mode=demo; shift ;;
    --range) mode=range; shift ;;
    -h|--help) usage; application_usage; exit 0 ;;
  esac
  # The application takes neither option: one more is a repetition or a second way to run.
  for argument in "$@"; do
    case "$argument" in
      --demo|--range)
        if [ "$mode" = isolated ]; then refuse "$argument goes first, before the application's arguments"; fi
        if [ "--$mode" = "$argument" ]; then refuse "$argument is given more than once"; fi
        refuse "--$mode and $argument exclude each other: one way to run at a time" ;;
    esac
  done
  targets=(tarvex)
  [ "$mode" = demo ] && targets+=(fake_target)
  [ "${TARVEX_NO_BUILD:-}" = 1 ] || "$root/scripts/build.sh" "${targets[@]}"
  if [ "$mode" != range ]; then
    TARVEX_RUN_APP_MODE="$mode" exec "$root/scripts/netns-run.sh" "$0" "$@"
  fi
fi

# The rest is read whole, the virtual display's functions with it, before the traps are set: a trap
# run while bash is still reading a command (a signal in that instant) can break the reading of it.
. "$root/scripts/lib/virtual-display.sh"
{
# What the script starts (the simulated target, the application, the virtual display) runs in a
# session of its own (setsid), out of the terminal's process group: Ctrl+C in the terminal reaches
# this script alone, which hands it to the application (it ends as its Exit does, its session
# saved), and only then ends the target and the display. SIGTERM and a closed terminal (SIGHUP,
# handed on as SIGTERM) end it the same way. However many signals come and whenever they come,
# the application is asked to end once more at most per signal, nothing the script started is left
# running, its temporary folder is removed, and the status is the application's.
#
# phase: before (the application not started: a signal ends the script, with 128 + its number),
# running (a signal is handed on to the application), ending (the application has ended: the end
# under way is the one asked for, and further signals are ignored).
#
# A program the script runs in the foreground shares the terminal's process group and dies with
# Ctrl+C, and bash then ends the script whatever its trap: once the application runs, the script
# runs builtins alone (no sleep, no grep), and its folders are made by a mktemp that ignores the
# signals, so that a Ctrl+C at any moment leaves nothing unrecorded.
phase=before
pending=''
signals=0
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
  stop_virtual_display
  # A program started in the instant before the signal, its number not yet kept.
  local job
  for job in $(jobs -p); do
    kill "$job" 2>/dev/null
    wait "$job" 2>/dev/null
  done
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
on_signal() { # <signal to hand on> <status of a script ended by it>
  signals=$((signals + 1))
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
field() { # <name>: the application's /proc status field of that name in $value; false once it is gone
  local key rest
  value=''
  { while read -r key rest; do
      if [ "$key" = "$1:" ]; then value="$rest"; return 0; fi
    done; } 2>/dev/null <"/proc/$application/status" || return 1
  return 1
}
catches() { # <signal number>: the application has a handler for it
  # Its own: the process the script forked has the script's handlers until it has run setsid.
  [ "/proc/$application/exe" -ef "$bin/tarvex" ] && field SigCgt && (( (16#$value >> ($1 - 1)) & 1 ))
}
alive() { # a read cut short by a signal counts as alive: the next round asks again
  kill -0 "$application" 2>/dev/null || return 1
  ! { field State && [[ "$value" == Z* ]]; }
}
# A pause of 50 ms without a program of its own: a read from a pipe no one writes to (made before
# the application starts), which Ctrl+C cuts short at worst.
pause() {
  read -r -t 0.05 -u "$pause_fd" _ || true
}
hand_on() {
  local signal="$pending" number=15 tries=0
  [ "$signal" = INT ] && number=2
  while alive && ! catches "$number"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 400 ]; then signal=TERM; break; fi
    pause
  done
  pending=''
  kill -"$signal" "$application" 2>/dev/null || true
}

# The application's runtime folder (XDG_RUNTIME_DIR: Qt's, the sound server's), where the session
# gives none: one of this run's own, removed with it.
work="$(trap '' INT TERM HUP; mktemp -d "${TMPDIR:-/tmp}/tarvex-run.XXXXXX")"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  start_virtual_display 1920x1080x24 # under cleanup, which stops it
  echo "No display here: the window is on the virtual display $DISPLAY."
  echo "  A picture of it:      $root/scripts/screenshot.sh $DISPLAY tarvex.png"
  echo "  To end the application: Ctrl+C here."
fi

arguments=("$@")
if [ "$mode" = demo ]; then
  setsid "$bin/fake_target" --demo >"$work/demo-target.log" 2>&1 &
  target=$!
  echo "A simulated target answers at 192.168.109.109:10901 (its log, removed at the end: $work/demo-target.log)."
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

# In the background, so that a signal's trap runs while the script waits. The script looks at the
# application every 50 ms rather than blocking in `wait`: a signal that came just before a `wait`
# would not end it, and the application would never have it. setsid execs the application in
# place (a background job leads no process group), so $! is the application.
mkfifo "$work/pause"
exec {pause_fd}<>"$work/pause"
phase=running
setsid "$bin/tarvex" "${arguments[@]}" {pause_fd}<&- &
application=$!
while alive; do
  [ -z "$pending" ] || hand_on
  pause
done
# Its status: a wait cut short by a signal says 128 + its number, and the trap has run by then;
# asked again, `wait` says the application's own status.
while :; do
  seen=$signals
  code=0
  wait "$application" || code=$?
  if [ "$code" -le 128 ] || [ "$signals" -eq "$seen" ]; then break; fi
done
status=$code
trap '' INT TERM HUP
phase=ending
application=''
exit "$status"
}
