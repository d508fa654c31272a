#!/usr/bin/env bash
# Installs what is missing, builds and starts the application. On a machine without a display
# it runs under Xvfb; always inside a private network namespace.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" tarvex
app="${TARVEX_BUILD_DIR:-$root/build}/bin/tarvex"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/scripts/netns-run.sh" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$app" "$@"
fi
exec "$root/scripts/netns-run.sh" "$app" "$@"
