#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info, Ninja, ccache when present).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVEX_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# ccache: precompiled headers are cacheable only with this sloppiness, and a base folder makes
# hits independent of where the tree is checked out.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR=ON >/dev/null
cmake --build "$build" -- -j"$(nproc)" "$@"
