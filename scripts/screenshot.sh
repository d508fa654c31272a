#!/usr/bin/env bash
# Saves a picture of a whole X display as PNG: the virtual display that scripts/run-app.sh starts
# on a machine without one (it prints the display's name), or any other.
#
#   scripts/screenshot.sh <display> [file.png]     e.g. scripts/screenshot.sh :1 tarvex.png
set -euo pipefail
display="${1:?the display to picture, such as :1 (scripts/run-app.sh says which)}"
out="${2:-tarvex-screen.png}"
for tool in xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh installs it" >&2; exit 1; }
done
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
xwd -display "$display" -root -silent >"$tmp"
xwdtopnm -quiet "$tmp" | pnmtopng -quiet >"$out"
echo "$out"
