#!/bin/bash
# Builds the browser page from a desktop build folder's generated data.
#   tools/scripts/build-web.sh BUILD [--with-driver]
# BUILD is a configured desktop build folder; its data is generated first.
# The page lands in BUILD/web/site, the Emscripten build in BUILD/web (kept
# between runs, so later builds are quick). --with-driver also installs the
# test driver's node modules in BUILD/web-driver.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=$1
case $build in /*) ;; *) build=$root/$build ;; esac
jobs=$(tools/scripts/job-count.sh)

tools/scripts/install-packages.sh web

cmake --build "$build" -j"$jobs" --target torvel_data >/dev/null
# Debian's Emscripten ships its system libraries prebuilt: nothing is built
# or downloaded on first use.
if [ ! -f "$build/web/CMakeCache.txt" ]; then
  cmake --preset web -B "$build/web" -DTORVEL_DATA_DIR="$build" >/dev/null
fi
cmake --build "$build/web" -j"$jobs"

if [ "${2:-}" = --with-driver ]; then
  # Debian's nodejs comes without npm; some nodejs packages carry their own.
  command -v npm >/dev/null || tools/scripts/install-packages.sh web-npm
  driver=$build/web-driver
  mkdir -p "$driver"
  # npm ci only when the lock file changed since the last install.
  if ! cmp -s "$root/tests/web/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$driver/"
    (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
fi
