# A virtual X display of this process's own (Xvfb), for scripts that source this file:
#   start_virtual_display WIDTHxHEIGHTxDEPTH   starts it, sets DISPLAY, and stops it when the
#                                              script exits: it sets an EXIT trap where the
#                                              script has none (a script with its own calls
#                                              stop_virtual_display from it)
# Xvfb picks a free display number itself (-displayfd), so two started at once never collide, and
# it listens on its local socket only (-nolisten tcp). A screenshot of it from outside a network
# namespace still works: the socket is a file under /tmp/.X11-unix.
# The server runs in a session of its own (setsid), out of the terminal's process group: Ctrl+C in
# the terminal reaches the script, not the display under its application, which the script then
# ends in its own time (stop_virtual_display). Both functions hold under `set -e`.
tarvex_display_dir=''
tarvex_display_server=''

stop_virtual_display() {
  if [ -n "$tarvex_display_server" ]; then
    kill "$tarvex_display_server" 2>/dev/null || true
    wait "$tarvex_display_server" 2>/dev/null || true
    tarvex_display_server=''
  fi
  if [ -n "$tarvex_display_dir" ]; then rm -rf "$tarvex_display_dir"; fi
  tarvex_display_dir=''
}

start_virtual_display() {
  local screen="${1:-1920x1080x24}" number='' attempt
  # Made by a program that ignores the signals: a Ctrl+C in this instant ends the script with the
  # folder's name kept, and the trap removes it.
  tarvex_display_dir="$(trap '' INT TERM HUP; mktemp -d)"
  if [ -z "$(trap -p EXIT)" ]; then trap stop_virtual_display EXIT; fi
  # Servers started in the same instant may fail to compile their keymap (xkbcomp's files
  # collide): such a start is tried again after a short, random pause.
  for attempt in 1 2 3 4 5; do
    rm -f "$tarvex_display_dir/display"
    mkfifo "$tarvex_display_dir/display"
    # setsid execs Xvfb in place (a background job leads no process group), so $! is the server.
    setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$tarvex_display_dir/display" \
      2>"$tarvex_display_dir/xvfb.log" &
    tarvex_display_server=$!
    read -r number <"$tarvex_display_dir/display" || true
    [ -n "$number" ] && break
    wait "$tarvex_display_server" 2>/dev/null || true
    tarvex_display_server=''
    sleep "0.$((RANDOM % 9 + 1))"
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$tarvex_display_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
}
