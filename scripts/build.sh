#!/usr/bin/env bash
# Installs what is missing, then configures and builds the project with Ninja (ccache when
# present, warnings as errors).
#   TARVEX_BUILD_DIR    the build folder (build/)
#   TARVEX_BUILD_TYPE   the CMake build type (RelWithDebInfo; CI tests the Release build, -O3)
#   TARVEX_SANITIZE=ON  with AddressSanitizer and UndefinedBehaviorSanitizer
#   TARVEX_TEST_FOLDERS the test folders to build, ';'-separated (all when unset)
#   TARVEX_TEST_LABELS  the test labels to build (unit;integration;ui), ';'-separated (all when unset)
#   TARVEX_QML_CACHEGEN=OFF  no ahead-of-time compiled views (for builds whose tests load none)
# Arguments go to Ninja (a target name, -j2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVEX_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TARVEX_BUILD_TYPE:-RelWithDebInfo}" \
  -DTARVEX_WERROR=ON -DTARVEX_SANITIZE="${TARVEX_SANITIZE:-OFF}" -DTARVEX_TEST_FOLDERS="${TARVEX_TEST_FOLDERS:-}" \
  -DTARVEX_TEST_LABELS="${TARVEX_TEST_LABELS:-}" -DTARVEX_QML_CACHEGEN="${TARVEX_QML_CACHEGEN:-ON}" >/dev/null
cmake --build "$build" -- -j"$(nproc)" "$@"
