#!/bin/bash
# Long headless run of the real game with random keys and clicks: it must end
# cleanly on Escape with its memory steady.
#   tools/scripts/soak.sh [SECONDS [SEED]]      (default 600 s, seed 1)
# BUILD names the build folder (default build). Samples resident memory and
# processor use from /proc every 5 s into $BUILD/soak/soak-SEED.csv.
set -euo pipefail
seconds=${1:-600}
seed=${2:-1}
# Growth allowed between the first minute and the end, in kB.
allowed_growth_kb=${SOAK_ALLOWED_GROWTH_KB:-8192}
. "$(dirname "$0")/build-targets.sh" torvel-slots-scripted torvel_data

mkdir -p "$build/soak"
csv=$build/soak/soak-$seed.csv
trace=$build/soak/soak-$seed.trace
ticks=$(getconf CLK_TCK)
cd "$build"  # the generated data lies here
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/harness/torvel-slots-scripted" \
  random "$seconds" "$seed" escape >"$trace" 2>"$build/soak/soak-$seed.stderr" &
pid=$!

echo "seconds,rss_kb,cpu_percent" >"$csv"
start=$(date +%s.%N)
last_cpu=0
last_time=$start
while kill -0 "$pid" 2>/dev/null; do
  sleep 5
  [ -r "/proc/$pid/stat" ] || break
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  cpu=$(awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat" 2>/dev/null || true)
  now=$(date +%s.%N)
  [ -n "$rss" ] && [ -n "$cpu" ] || break
  awk -v s="$start" -v n="$now" -v r="$rss" -v c="$cpu" -v lc="$last_cpu" -v lt="$last_time" -v t="$ticks" \
    'BEGIN { printf "%.1f,%d,%.1f\n", n - s, r, 100 * (c - lc) / t / (n - lt) }' >>"$csv"
  last_cpu=$cpu
  last_time=$now
done
status=0
wait "$pid" || status=$?

spins=$(grep -c '^Winnings=' "$trace" || true)
awk -F, -v allowed="$allowed_growth_kb" -v status="$status" -v spins="$spins" 'NR > 1 {
    n++; rss[n] = $2; time[n] = $1; cpu += $3
    if ($2 > peak) peak = $2
    if ($1 <= 60 && $2 > early) early = $2
  }
  END {
    if (n == 0) { print "soak: no samples"; exit 1 }
    printf "soak: %.0f s, exit status %d, %d spins finished\n", time[n], status, spins
    printf "resident memory: peak %d kB, largest in the first minute %d kB, at the end %d kB\n", peak, early, rss[n]
    printf "processor: %.1f %% of one core on average\n", cpu / n
    if (status != 0) { print "soak FAILED: exit status " status; exit 1 }
    if (rss[n] > early + allowed) { print "soak FAILED: resident memory grew by " rss[n] - early " kB"; exit 1 }
    print "soak: memory steady"
  }' "$csv"
