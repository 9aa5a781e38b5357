#!/bin/sh
# Prints how many build or test jobs to run at once: TORVEL_JOBS when set,
# else one a core, but no more than one for every 512 MiB of free memory
# (a compile here peaks at about 330 MB), and at least one.
if [ -n "${TORVEL_JOBS:-}" ]; then
  echo "$TORVEL_JOBS"
  exit 0
fi
cores=$(nproc)
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null)
by_memory=$(( ${available_kb:-0} / (512 * 1024) ))
jobs=$cores
[ -n "$available_kb" ] && [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
