#!/usr/bin/env bash
# Starts an installed application once, as a desktop would, and checks it: its desktop entry is
# valid and its icon is there; started with a new user's home folder it reaches its first screen
# with no warning, and it ends cleanly (status 0) on SIGTERM. CI installs the packager's build into
# a staging folder (DESTDIR) and runs this on it.
#
#   scripts/check-installed-app.sh <staging folder> [prefix (/usr/local)]
#
# It runs inside the private network namespace, on a virtual display of its own, and, as root,
# with the checkout hidden under an empty folder (a mount namespace of its own): the installed
# application must find everything it needs where it is installed. A picture of the first screen
# is left beside the staging folder (first-screen.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
stage="$(cd "${1:?the staging folder that cmake --install wrote (DESTDIR)}" && pwd)"
prefix="${2:-/usr/local}"
installed="$stage$prefix"
case "$stage/" in
  "$root"/*) echo "Put the staging folder outside the checkout, which the check hides." >&2; exit 2 ;;
esac
if [ "${TARVEX_IN_NETNS:-}" != 1 ]; then
  desktop-file-validate "$installed/share/applications/tarvex.desktop"
  [ -f "$installed/share/icons/hicolor/scalable/apps/tarvex.svg" ] || { echo "no icon installed" >&2; exit 1; }
  [ -x "$installed/bin/tarvex" ] || { echo "no application installed at $installed/bin/tarvex" >&2; exit 1; }
  exec "$root/scripts/netns-run.sh" "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/runtime"
picture="$(dirname "$stage")/first-screen.png"

. "$root/scripts/lib/virtual-display.sh"
export -f start_virtual_display stop_virtual_display

# Read whole before the checkout is hidden, which would cut a script read from it mid-way.
inside='
set -uo pipefail
root=$1 app=$2 work=$3 picture=$4
if [ "$(id -u)" -eq 0 ]; then
  mount -t tmpfs -o size=1m,mode=0555 tarvex-hidden "$root" || exit 1
fi
start_virtual_display 1920x1080x24 || exit 1
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  QT_MESSAGE_PATTERN="%{type}|%{if-category}%{category}: %{endif}%{message}" \
  "$app" >"$work/output.txt" 2>&1 &
app_pid=$!
log="$work/home/Documents/app.log"
# The start-up sequence logs this line once the window and its root view stand; the first screen
# follows it in the same turn of the event loop.
for _ in $(seq 1200); do
  grep -qF "Initializing platform-specific implementation for desktop" "$log" 2>/dev/null && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
reached=no
grep -qF "Initializing platform-specific implementation for desktop" "$log" 2>/dev/null && reached=yes
sleep 5
xwd -root -silent | xwdtopnm -quiet | pnmtopng -quiet >"$picture" 2>/dev/null || true
kill -TERM "$app_pid" 2>/dev/null
status=0
wait "$app_pid" || status=$?
stop_virtual_display
failed=0
if [ "$reached" != yes ]; then
  echo "The installed application did not reach its first screen." >&2
  failed=1
fi
if grep -E "^(warning|critical|fatal)\|" "$work/output.txt" >&2; then
  echo "The installed application printed the warnings above." >&2
  failed=1
fi
if [ "$status" -ne 0 ]; then
  echo "The installed application ended with status $status on SIGTERM." >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "--- its output:" >&2
  cat "$work/output.txt" >&2
  exit 1
fi
echo "The installed application reached its first screen and ended cleanly (picture: $picture)."
'
if [ "$(id -u)" -eq 0 ]; then
  unshare -m --propagation private bash -c "$inside" bash "$root" "$installed/bin/tarvex" "$work" "$picture"
else
  bash -c "$inside" bash "$root" "$installed/bin/tarvex" "$work" "$picture"
fi
