#!/bin/bash
# Runs the built game on a virtual X display, inserts coins, bets and spins,
# and saves a picture of the window.
# Usage: tools/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshot.png}
case "$out" in /*) ;; *) out=$(pwd)/$out ;; esac

if [ ! -x "$build/torvel-slots" ]; then
  echo "no game at $build/torvel-slots; build it first" >&2
  exit 1
fi

# A private X server the size of the window: a root-window shot then shows the game alone.
. "$root/tools/scripts/with-xvfb.sh" --screen 800x600x24
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  xvfb_stop
}
trap cleanup EXIT

# The game finds its data beside itself, in the working directory.
(cd "$build" && SDL_AUDIODRIVER=dummy exec ./torvel-slots >/dev/null 2>&1) &
game=$!

window=
tries=0
while [ -z "$window" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 100 ] && { echo "the game window did not appear" >&2; exit 1; }
  sleep 0.1
  window=$(xdotool search --name "Torvel Slots" 2>/dev/null | head -n 1 || true)
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 2

press() {
  xdotool key --delay 120 "$@"
  sleep 0.3
}
press F1 F1 F1 F1   # four coins in
press F2            # bet one ...
press F3            # ... then the maximum
press F4            # spin
# A reel resting on the arming stop waits for SPIN; once the spin is paid
# the bet is back to 0, so further presses change nothing.
for i in 1 2 3 4 5 6 7 8; do
  sleep 1
  press F4
done
sleep 1

# The sign blinks about once a second: take a few shots and keep the one
# with the sign lit (the brightest sign area).
mkdir -p "$(dirname "$out")"
shots=$(mktemp -d)
best=
bestLight=-1
for i in 1 2 3 4; do
  shot="$shots/$i.png"
  import -window "$window" "$shot" 2>/dev/null || import -window root -crop 800x600+0+0 "$shot"
  light=$(convert "$shot" -crop 445x72+177+14 -format '%[fx:int(mean*100000)]' info:)
  if [ "$light" -gt "$bestLight" ]; then
    bestLight=$light
    best=$shot
  fi
  sleep 0.45
done
cp "$best" "$out"
rm -r "$shots"
xdotool key Escape 2>/dev/null || true
sleep 0.5
echo "wrote $out"
