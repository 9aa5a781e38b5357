#!/bin/bash
# Figures of the real game on this machine: time from process start to the
# first presented frame, frames per second over a minute of play (20 s idle,
# 40 s spinning), processor use idle and spinning (/proc/self/stat), peak
# resident memory, and the time from Escape to the end of the process.
#   tools/scripts/measure.sh [IDLE_SECONDS SPIN_SECONDS]
# BUILD names the build folder (default build). The game draws into a private
# Xvfb (or SDL's dummy video when Xvfb is missing); sound goes to SDL's dummy
# output.
set -euo pipefail
idle=${1:-20}
spin=${2:-40}
. "$(dirname "$0")/build-targets.sh" torvel-measure torvel_data

video=dummy
if command -v Xvfb >/dev/null; then
  . tools/scripts/with-xvfb.sh
  video=x11
fi

log=$(mktemp)
trace=$(mktemp)
cd "$build"  # the generated data lies here
launched=$(date +%s.%N)
SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=dummy "$build/tools/measure/torvel-measure" "$idle" "$spin" >"$trace" 2>"$log"
ended=$(date +%s.%N)

echo "video: $video, machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
grep -v '^first frame\|^escape at' "$log"
first=$(sed -n 's/^first frame: .* at epoch \([0-9.]*\)$/\1/p' "$log")
escape=$(sed -n 's/^escape at epoch \([0-9.]*\)$/\1/p' "$log")
awk -v l="$launched" -v f="$first" -v e="$escape" -v x="$ended" 'BEGIN {
  printf "process start to first frame: %.3f s\n", f - l
  printf "Escape to process end: %.3f s\n", x - e
}'
echo "spins finished: $(grep -c '^Winnings=' "$trace" || true)"
rm -f "$log" "$trace"
