#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test inside a private network
# namespace, under Xvfb for the tests that need a real GL surface. Takes the settings of
# scripts/build.sh (TARVEX_BUILD_DIR, TARVEX_BUILD_TYPE, TARVEX_SANITIZE, TARVEX_TEST_FOLDERS,
# TARVEX_TEST_LABELS, TARVEX_QML_CACHEGEN);
# arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVEX_BUILD_DIR:-$root/build}"
select=()
if [ "${TARVEX_SANITIZE:-OFF}" = ON ]; then
  # The tests alone (no application, no benchmarks), and no lint: it reads the sources, which the
  # sanitizers do not change.
  "$root/scripts/build.sh" tarvex_tests
  select=(-LE lint)
  # The run is for memory errors and undefined behaviour; what Qt, fontconfig and the GL driver
  # keep until exit would otherwise be reported as leaks by every test.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
  "$root/scripts/build.sh"
fi
cd "$build"
# No retry: a test that fails once fails the run (see "Tests wait on events" in
# docs/developer-notes.md).
# -noreset: by default Xvfb restarts whenever its last client leaves and refuses connections
# while it does, which fails whichever test process starts in that moment.
exec "$root/scripts/netns-run.sh" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --output-on-failure -j"$(nproc)" "${select[@]}" "$@"
