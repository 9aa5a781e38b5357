#!/bin/bash
# Figures of the real game on this machine: time from process start to the
# first presented frame, frames per second over a minute of play (20 s idle,
# 40 s spinning), processor use idle and spinning (/proc/self/stat, less the
# thread that measures and presses the keys), peak resident memory, and the
# time from Escape to the end of the process. Beside
# the game, on the same display and for as long, runs bench_present_floor (the
# window alone, presenting plain frames at the same pace) and prints the
# game's processor use as a multiple of that floor's. Under Xvfb it then
# starts the real game and times PRESSES (default 200) presses of F1, sent
# through XTEST, until the coin read-out changes on the window; then key to
# sound (SOUND_PRESSES presses of F1, default 60) and Escape to exit (EXITS
# runs, default 16) of the game and of the plain SDL floors beside it
# (bench/floor/key_sound_floor.cpp, escape_floor.cpp), with their ratios
# (floor_latency.py). Last, each scale in SCALES (default "2x 3x full") runs
# the game and a floor of the same window size side by side again, each on
# an X server of its own: 2x (1600 x 1200) and 3x (2400 x 1800) windows on
# 2400 x 1800 screens, and full screen on 1920 x 1080 ones (with openbox, as
# the floor's full screen needs a window manager), where the frame is scaled
# as large as fits: 1.8x; with what scaling only the changed areas cost the
# game's loop, idle and spinning, on its thread's own clock.
#   tools/scripts/measure.sh [IDLE_SECONDS SPIN_SECONDS]
# BUILD names the build folder (default build). The game draws into a private
# Xvfb (or SDL's dummy video when Xvfb is missing); sound goes to SDL's dummy
# output.
set -euo pipefail

# Each invocation's runs start from the default settings, in a folder of
# their own: nothing is read from the player's, and a resized or full-screen
# run leaves nothing for the next pair.
settings_home=$(mktemp -d)
export XDG_CONFIG_HOME=$settings_home
trap 'rm -rf "$settings_home"' EXIT

# One side of a scaled pair, on the display already set (full screen with
# openbox), its figures written to OUT:
#   measure.sh --one game|floor WINDOW IDLE_SECONDS SPIN_SECONDS BUILD OUT
if [ "${1:-}" = --one ]; then
  side=$2 window=$3 idle=$4 spin=$5 build=$6 out=$7
  manager_pid=
  if [ "$window" = full ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    manager_pid=$!
    sleep 0.5
  fi
  cd "$build"
  if [ "$side" = floor ]; then
    SDL_VIDEODRIVER=x11 "$build/bench/bench_present_floor" "$((idle + spin))" 1 "$window" >"$out" 2>&1 || true
  else
    # As large as fits, the player's option.
    mkdir -p "$XDG_CONFIG_HOME/torvel-slots"
    echo "scale-to-fit=on" >"$XDG_CONFIG_HOME/torvel-slots/settings"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/tools/measure/torvel-measure" "$idle" "$spin" "$window" \
      >/dev/null 2>"$out" || true
  fi
  [ -n "$manager_pid" ] && { kill "$manager_pid" 2>/dev/null || true; wait "$manager_pid" 2>/dev/null || true; }
  exit 0
fi

idle=${1:-20}
spin=${2:-40}
. "$(dirname "$0")/build-targets.sh" torvel-measure bench_present_floor bench_key_sound_floor bench_escape_floor \
  torvel-slots torvel_data

video=dummy
if command -v Xvfb >/dev/null; then
  . tools/scripts/with-xvfb.sh
  trap 'xvfb_stop; rm -rf "$settings_home"' EXIT
  video=x11
fi

log=$(mktemp)
trace=$(mktemp)
cd "$build"  # the generated data lies here
floor=$(mktemp)
SDL_VIDEODRIVER=$video "$build/bench/bench_present_floor" "$((idle + spin))" 1 >"$floor" 2>&1 &
floor_pid=$!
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
wait "$floor_pid" || true
cat "$floor"
cpu() { sed -n "s/^$1: .*CPU \([0-9.]*\) % of one core$/\1/p" "$2"; }
awk -v f="$(cpu floor "$floor")" -v i="$(cpu idle "$log")" -v s="$(cpu spinning "$log")" 'BEGIN {
  if (f > 0) printf "game CPU against the floor: idle %.2fx, spinning %.2fx\n", i / f, s / f
}'
rm -f "$log" "$trace" "$floor"

if [ "$video" = x11 ]; then
  SDL_AUDIODRIVER=dummy "$build/torvel-slots" >/dev/null 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Torvel Slots$' 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool windowfocus "$window" mousemove --window "$window" 400 40
  sleep 1
  python3 "$root/tools/scripts/key_latency.py" "$DISPLAY" "$window" "${PRESSES:-200}" || true
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  python3 "$root/tools/scripts/floor_latency.py" "$build" "${SOUND_PRESSES:-60}" "${EXITS:-16}" || true
fi

if [ "$video" = x11 ]; then
  for scale in ${SCALES-2x 3x full}; do
    case $scale in
      2x) screen=2400x1800x24 window=1600x1200 ;;
      3x) screen=2400x1800x24 window=2400x1800 ;;
      full)
        screen=1920x1080x24 window=full
        if ! command -v openbox >/dev/null; then
          echo "full screen: skipped, openbox is missing (tools/debian-packages-test.txt lists it)"
          continue
        fi
        ;;
      *) echo "measure.sh: no scale $scale (2x, 3x or full)" >&2; continue ;;
    esac
    # Side by side, each on a server of its own, so neither window hides or
    # stacks over the other.
    floor=$(mktemp)
    log=$(mktemp)
    "$root/tools/scripts/with-xvfb.sh" --screen "$screen" "$root/tools/scripts/measure.sh" --one floor "$window" \
      "$idle" "$spin" "$build" "$floor" &
    floor_pid=$!
    "$root/tools/scripts/with-xvfb.sh" --screen "$screen" "$root/tools/scripts/measure.sh" --one game "$window" \
      "$idle" "$spin" "$build" "$log" || true
    wait "$floor_pid" || true
    cpu() { sed -n "s/^$1: .*CPU \([0-9.]*\) % of one core$/\1/p" "$2"; }
    size() { sed -n "s/^$1: \([0-9]*x[0-9]*\)$/\1/p" "$2"; }
    awk -v l="$scale" -v gw="$(size window "$log")" -v fw="$(size 'floor window' "$floor")" \
        -v how="$(sed -n 's/^scaled: //p' "$log")" \
        -v f="$(cpu floor "$floor")" -v i="$(cpu idle "$log")" -v s="$(cpu spinning "$log")" 'BEGIN {
      printf "%s: game window %s scaled %s, floor window %s; CPU %% of one core: game idle %s, spinning %s, floor %s\n", l, gw, how, fw, i, s, f
      if (f > 0) printf "%s: game CPU against the same-size floor: idle %.2fx, spinning %.2fx\n", l, i / f, s / f
    }'
    sed -n "s/^\(idle\|spinning\) scaled areas: /$scale: the game's scaled areas, \1: /p" "$log"
    sed -n "s/^\(idle\|spinning\) threads, /$scale: the game's threads \1, /p" "$log"
    rm -f "$floor" "$log"
  done
fi
