#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium: time from navigation to
the first frame, frames per second over a minute of play (20 s idle, 40 s
spinning, as measure.sh plays the desktop game), the size of what a browser
downloads, and one frame's composition time against the desktop's.

    measure_page.py BUILD [IDLE_SECONDS SPIN_SECONDS]

BUILD is a desktop build folder in which tools/scripts/measure-web.sh built
the page (BUILD/web/site), the timing page (BUILD/web/measure) and the
desktop's torvel-compose-time."""

import sys

sys.dont_write_bytecode = True

import os
import re
import subprocess
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path[:0] = [os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "e2e")]

from game_driver import wait_for  # noqa: E402
from page_game import PageGame  # noqa: E402


def composed_us(lines):
    for line in lines:
        match = re.fullmatch(r"compose: \d+ frames, ([\d.]+) us a frame", line.strip())
        if match:
            return float(match.group(1))
    return None


def main():
    build = os.path.abspath(sys.argv[1])
    idle = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    spin = float(sys.argv[3]) if len(sys.argv) > 3 else 40
    site, measure = os.path.join(build, "web", "site"), os.path.join(build, "web", "measure")

    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in sorted(os.listdir(site))}
    for name, size in sizes.items():
        print("download %-26s %9d bytes" % (name, size))
    print("download total %28d bytes" % sum(sizes.values()))

    with PageGame(site, build, gesture=False) as game:
        game.wait_window()
        print("first frame %.0f ms after navigation (page load event %d ms)"
              % (game.evaluate("torvelPage.firstFrameMs"), game.load_ms))
        game.click(400, 40)
        for phase, seconds in (("idle", idle), ("spinning", spin)):
            frames, started = game.evaluate("torvelPage.frames"), time.monotonic()
            while time.monotonic() - started < seconds:
                if phase == "spinning":
                    for key in ("F1", "F1", "F1", "F3", "F4"):
                        game.key(key)
                time.sleep(0.5)
            took = time.monotonic() - started
            print("%s: %.1f frames a second over %.0f s" % (phase, (game.evaluate("torvelPage.frames") - frames) / took, took))
        game.escape(5)

    with PageGame(measure, build, gesture=False) as timing:
        browser = wait_for(lambda: composed_us(timing.trace()), 60, 0.2, "the timing page's result")
    desktop_run = subprocess.run([os.path.join(build, "bench", "compose_time", "torvel-compose-time")], cwd=build,
                                 capture_output=True, text=True, timeout=120,
                                 env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    desktop = composed_us(desktop_run.stdout.splitlines())
    print("compose one frame: %.1f us in the browser, %.1f us on the desktop, ratio %.2f"
          % (browser, desktop, browser / desktop))
    return 0


if __name__ == "__main__":
    sys.exit(main())
