#!/bin/bash
# Figures of the browser build in headless Chromium (tools/measure/measure_page.py):
# time to the first frame, frames per second over a minute, download size,
# key to sound, and one frame's composition time against the desktop build's.
#   tools/scripts/measure-web.sh [IDLE_SECONDS SPIN_SECONDS]
# BUILD names the desktop build folder (default build-measure, preset measure).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-measure}
cmake --preset measure -B "$build" >/dev/null
cmake --build "$build" -j"$(tools/scripts/job-count.sh)" --target torvel-compose-time torvel_data >/dev/null
tools/scripts/build-web.sh "$build" --with-driver >/dev/null
TORVEL_NODE_MODULES=$(pwd)/$build/web-driver/node_modules python3 tools/measure/measure_page.py "$build" "$@"
