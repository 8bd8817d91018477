#!/usr/bin/env bash
# The application as a user starts it, measured from outside under Xvfb (bench/app_probe.cpp):
# start-up to the first prompt painted, key press to changed pixel, idle CPU (visible and under
# another window), `cat` of each workload file beside the bare pty reader (alternating, best and
# median of $runs), resident memory with 1 and 10 tabs, and key press to pixel in an idle tab while 1 and
# then 20 other tabs flood output.
#   bench/app_bench.sh BUILD_DIR WORK_DIR   (WORK_DIR holds WORKLOAD.txt for each workload)
set -euo pipefail
build=$1
work=$2
# The kernel passes a pty's output on 4 KiB at a time, and its pace swings by two between runs
# with where the scheduler puts the writer, the reader and the kernel's worker (about 170 ms for
# a 32 MB coloured file when they run on separate cores, 330 ms or more when they share one):
# enough rounds that both the bare reader and the application meet the faster pace.
runs=${runs:-10}
idle=${idle:-60}
workloads=${workloads:-seq coloured long alt-screen}
app=${app:-$build/src/app/quillnest} # another build of the application to compare
probe="$build/bench/app-probe"

# A home of its own: default settings, and a bash whose prompt starts with a red cell and which
# has `b FILE`, which clears the screen, shows the file and ends with a marker cell (another one
# when the file could not be shown, so that a mistyped path is reported, not measured). The screen
# is cleared with the bytes `clear` writes, without starting it: the bare reader starts no such
# program either.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cat > "$home/.bash_profile" <<'PROFILE'
PS1='\[\e[48;2;255;0;0m\] \[\e[0m\] $ '
b() {
  printf '\e[H\e[2J\e[3J'
  if cat "$1"; then marker='3;251;7'; else marker='7;3;251'; fi
  printf '\e[0m\e[?1049l\n\e[48;2;%sm  \e[0m\n' "$marker"
}
PROFILE

probe_args=()
for workload in $workloads; do
  probe_args+=(--run "b $work/$workload.txt")
done

# One probe run: prints its figures as "name value" lines.
probe_run() {
  env -i PATH="$PATH" HOME="$home" SHELL=/bin/bash LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$probe" "$@" -- "$app"
}

# Each workload's times in ms of every round, one per line.
declare -A bare_ms app_ms app_cpu
for run in $(seq "$runs"); do
  # Alternating: the bare reader's figures come from the same minutes as the application's.
  for workload in $workloads; do
    file="$work/$workload.txt"
    seconds=$( { TIMEFORMAT='%R'; time "$build/bench/pty-bare-reader" /bin/cat "$file" >/dev/null 2>&1; } 2>&1 )
    bare_ms[$workload]+="$(awk -v s="$seconds" 'BEGIN { printf "%.1f", s * 1000 }')"$'\n'
  done
  if [ "$run" = 1 ]; then
    out=$(probe_run --idle "$idle" --tabs 10 --keys 40 "${probe_args[@]}")
    first=$out
  else
    out=$(probe_run --idle 0 --tabs 1 --keys 0 "${probe_args[@]}")
  fi
  i=0
  for workload in $workloads; do
    app_ms[$workload]+="$(awk -v i="$i" '$1 == "run_ms" && $2 == i { print $3 }' <<<"$out")"$'\n'
    app_cpu[$workload]+="$(awk -v i="$i" '$1 == "run_cpu_s" && $2 == i { print $3 }' <<<"$out")"$'\n'
    i=$((i + 1))
  done
done

# The least or the median of a list of numbers, one per line.
least() { awk 'NF' | sort -n | head -1; }
median() { awk 'NF' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$first"; }
echo "cat of each file, best and median of $runs alternating rounds:"
printf '%-11s %10s %10s %12s %14s %14s\n' workload "bare MB/s" "app MB/s" "app / bare" "median ratio" "app CPU s/MB"
for workload in $workloads; do
  megabytes=$(awk -v b="$(stat -L -c %s "$work/$workload.txt")" 'BEGIN { printf "%.3f", b / 1e6 }')
  awk -v m="$megabytes" -v w="$workload" \
    -v bare="$(least <<<"${bare_ms[$workload]}")" -v app="$(least <<<"${app_ms[$workload]}")" \
    -v bare_median="$(median <<<"${bare_ms[$workload]}")" \
    -v app_median="$(median <<<"${app_ms[$workload]}")" \
    -v cpu="$(median <<<"${app_cpu[$workload]}")" \
    'BEGIN { printf "%-11s %10.1f %10.1f %12.2f %14.2f %14.4f\n", w, m / (bare / 1000),
             m / (app / 1000), bare / app, bare_median / app_median, cpu / m }'
done
echo "launch to first prompt painted: $(value startup_ms) ms"
echo "key press to changed pixel: median $(value key_ms_median) ms, 95th percentile $(value key_ms_p95) ms"
echo "idle CPU over ${idle} s: $(value idle_cpu_ms_per_s_visible) ms/s visible, $(value idle_cpu_ms_per_s_covered) ms/s under another window"
echo "resident memory: $(value rss_mb_1_tab) MB with 1 tab, $(value rss_mb_10_tabs) MB with 10 tabs"
for floods in 1 20; do
  out=$(probe_run --keys 60 --flood-tabs "$floods" --flood "yes 0123456789abcdefghijklmnopqrstuvwxyz")
  first=$out
  echo "key press to changed pixel in an idle tab while $floods other tabs flood: median $(value key_ms_median) ms, 95th percentile $(value key_ms_p95) ms"
done
