#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test inside a private network
# namespace, under Xvfb for the tests that need a real GL surface.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVEX_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
cd "$build"
# -noreset: by default Xvfb restarts whenever its last client leaves and refuses connections
# while it does, which fails whichever test process starts in that moment.
exec "$root/scripts/netns-run.sh" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --output-on-failure -j"$(nproc)" "$@"
