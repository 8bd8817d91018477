#!/usr/bin/env bash
# The hosted terminal view end to end: a HostedTerminalView in a 1180x760 window under Xvfb
# takes in and displays `cat` of each workload file, best of $runs runs, in the table form of
# scripts/bench, with the window's resident memory after the run; then the time from a key press
# to the end of the paint that shows its echo.
#   bench/hosted_cat.sh BUILD_DIR WORK_DIR   (WORK_DIR holds seq.txt and coloured.txt)
set -euo pipefail
build=$1
work=$2
runs=${runs:-3}
bench="$build/bench/hosted-cat-bench"

for workload in seq coloured; do
  file="$work/$workload.txt"
  megabytes=$(awk -v b="$(stat -L -c %s "$file")" 'BEGIN { printf "%.3f", b / 1e6 }')
  best=""
  for _ in $(seq "$runs"); do
    line=$(xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$file" 2>/dev/null)
    if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then
      best=$line
    fi
  done
  read -r real user sys rss frames <<<"$best"
  rate=$(awk -v m="$megabytes" -v s="$real" 'BEGIN { printf "%.1f", m / s }')
  cpu=$(awk -v m="$megabytes" -v u="$user" -v s="$sys" 'BEGIN { printf "%.4f", (u + s) / m }')
  printf '%-10s %-16s %10s %12s %14s   RSS %s MB, %s frames\n' \
    "$workload" hosted-view "$real" "$rate" "$cpu" "$rss" "$frames"
done

read -r median p95 <<<"$(xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" --echo 2>/dev/null)"
echo "key press to painted echo: median $median ms, 95th percentile $p95 ms"
