#!/usr/bin/env bash
# Installs what is missing, then configures and builds the project with Ninja (ccache when
# present, warnings as errors).
#   TARVEX_BUILD_DIR    the build folder (build/)
#   TARVEX_BUILD_TYPE   the CMake build type (RelWithDebInfo; CI tests the Release build, -O3)
#   TARVEX_SANITIZE=ON  with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVEX_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TARVEX_BUILD_TYPE:-RelWithDebInfo}" \
  -DTARVEX_WERROR=ON -DTARVEX_SANITIZE="${TARVEX_SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -- -j"$(nproc)" "$@"
