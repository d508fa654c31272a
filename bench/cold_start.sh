#!/usr/bin/env bash
# Cold start of the application to its first screen, against a bare Qt Quick window started the
# same way (same display, same style). Each run uses a fresh HOME, so the application creates its
# database and shows the safety guidelines. The application is taken as on its first screen when
# its log holds the last start-up line written before the first screen is built; the bare window
# reports its own first frame.
#
#   bench/cold_start.sh <build-dir> [runs]      (run it under xvfb-run -a, or with a DISPLAY)
set -euo pipefail
build=${1:?build folder}
runs=${2:-5}
app="$build/bin/tarvex"
bare="$build/bin/bench_bare_quick_window"
marker="Initializing platform-specific implementation for mobile"

now_ms() { date +%s%3N; }

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

app_times=()
bare_times=()
for ((i = 0; i < runs; i++)); do
  home=$(mktemp -d)
  start=$(now_ms)
  HOME="$home" "$app" >/dev/null 2>&1 &
  pid=$!
  until grep -q "$marker" "$home/Documents/app.log" 2>/dev/null; do
    sleep 0.005
    if ! kill -0 "$pid" 2>/dev/null; then echo "application exited early" >&2; exit 1; fi
  done
  app_times+=($(( $(now_ms) - start )))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$home"

  home=$(mktemp -d)
  start=$(now_ms)
  HOME="$home" "$bare" >/dev/null 2>&1
  bare_times+=($(( $(now_ms) - start )))
  rm -rf "$home"
done

app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
echo "application to first screen: ${app_times[*]} ms (median $app_median)"
echo "bare Qt Quick window:        ${bare_times[*]} ms (median $bare_median)"
awk -v a="$app_median" -v b="$bare_median" 'BEGIN { printf "ratio: %.2f\n", a / b }'
