#!/usr/bin/env bash
# Start-up to the first screen: from the launch of the process to the first frame presented whose
# scene holds the first screen's content, for the application (bench_app_first_frame: the
# application as main() starts it, fresh HOME, so a new user's safety guidelines) and for a bare
# Qt Quick window (bench_bare_quick_window) measured the same way: each prints the wall-clock time
# of that frame, taken against the time just before its launch. The two run alternately, after
# warm-up runs of each that are not counted. Exits non-zero when a run never showed its content.
#
#   bench/cold_start.sh <build-dir> [runs] [warm-ups]   (under xvfb-run -a inside scripts/netns-run.sh)
set -euo pipefail
build=${1:?build folder}
runs=${2:-9}
warmups=${3:-2}
app="$build/bin/bench_app_first_frame"
bare="$build/bin/bench_bare_quick_window"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Prints the milliseconds from launch to the presented frame of one run of $1.
run_once() {
  local home out start presented
  home=$(mktemp -d)
  start=$(date +%s%N)
  if ! out=$(HOME="$home" "$1" 2>/dev/null); then
    rm -rf "$home"
    echo "$(basename "$1"): no frame showed its content" >&2
    return 1
  fi
  rm -rf "$home"
  presented=$(printf '%s\n' "$out" | sed -n 's/^presented_ns=//p')
  echo $(( (presented - start) / 1000000 ))
}

for ((i = 0; i < warmups; i++)); do
  run_once "$app" >/dev/null
  run_once "$bare" >/dev/null
done
app_times=()
bare_times=()
for ((i = 0; i < runs; i++)); do
  app_times+=("$(run_once "$app")")
  bare_times+=("$(run_once "$bare")")
done

app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
echo "application to the first screen's presented frame: ${app_times[*]} ms (median $app_median)"
echo "bare Qt Quick window to its presented frame:       ${bare_times[*]} ms (median $bare_median)"
awk -v a="$app_median" -v b="$bare_median" 'BEGIN { printf "ratio: %.2f\n", a / b }'
