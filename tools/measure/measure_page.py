#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium, side by side with a
reference page that only draws an 800 x 600 canvas with putImageData at every
animation frame (reference_page.html), measured in the same run:

- what a first visit downloads from a plain static host, raw and as a host
  that compresses would send it (gzip, brotli); goal at most 0.8 MB;
- the time from navigation to the first frame, against the reference page's,
  each the median of fresh starts taken in turns; goal at most 2 times;
- the renderer processes' CPU idle and spinning (20 s and 40 s, as
  measure.sh plays the desktop game), against the reference page's over the
  same seconds, in a browser of its own beside the game's, so both see the
  same load on the machine; goal at most 1.3 times; and the frames a second;
- the first visit from a plain static host (after its one reload) and a
  visit with the network off;
- key to sound: F1's coin, from the key event to the browser's audio
  output, the ambience silent, beside the output's own latency;
- one frame's composition time against the desktop's.

    measure_page.py BUILD [IDLE_SECONDS SPIN_SECONDS]

BUILD is a desktop build folder in which tools/scripts/measure-web.sh built
the page (BUILD/web/site), the timing page (BUILD/web/measure) and the
desktop's torvel-compose-time."""

import sys

sys.dont_write_bytecode = True

import gzip
import os
import random
import re
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path[:0] = [os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "e2e")]

from game_driver import Failure, wait_for  # noqa: E402
from page_game import PageGame  # noqa: E402

STARTS = 5  # fresh browsers per first-frame figure; the median is kept
SETTLE = 3  # seconds after the start before the CPU is counted, for the browser's own start-up work
PRESSES = 30  # key presses timed to their sound
QUIET_BLOCKS = 100  # 128-frame blocks (0.3 s) of quiet output before each press
LOUD = 64  # a block's peak over this is the sound heard
GOALS = {"download": 0.8e6, "first frame": 2.0, "cpu": 1.3}

BROTLI = ("const zlib = require('zlib'), fs = require('fs');"
          "for (const f of process.argv.slice(1)) console.log(zlib.brotliCompressSync(fs.readFileSync(f),"
          " { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length);")


def composed_us(lines):
    for line in lines:
        match = re.fullmatch(r"compose: \d+ frames, ([\d.]+) us a frame", line.strip())
        if match:
            return float(match.group(1))
    return None


def sizes(paths):
    """Raw, gzip -9 and brotli 11 sizes of each file; a host compresses a file
    only when that makes it smaller."""
    brotli = subprocess.run(["node", "-e", BROTLI] + paths, capture_output=True, text=True, check=True).stdout.split()
    rows = []
    for path, br in zip(paths, brotli):
        raw = os.path.getsize(path)
        rows.append((raw, min(raw, len(gzip.compress(open(path, "rb").read(), 9))), min(raw, int(br))))
    return rows


def report_download(title, site, names):
    rows = sizes([os.path.join(site, name) for name in names])
    for name, (raw, gz, br) in zip(names, rows):
        print("  %-28s %9d raw %9d gzip %9d brotli" % (name, raw, gz, br))
    total = [sum(column) for column in zip(*rows)] if rows else [0, 0, 0]
    print("%s: %.2f MB raw, %.2f MB gzip, %.2f MB brotli (goal: at most %.1f MB as the host sends it)"
          % (title, total[0] / 1e6, total[1] / 1e6, total[2] / 1e6, GOALS["download"] / 1e6))
    return total


def reference_folder():
    folder = tempfile.mkdtemp(prefix="torvel-reference-")
    shutil.copy(os.path.join(HERE, "reference_page.html"), os.path.join(folder, "index.html"))
    return folder


def cpu_rates(pages, seconds, during=None):
    """Each page's renderer processes' CPU seconds per second over the same
    seconds of wall time, and the seconds it took."""
    cpu, started = [page.ask("cpu")["seconds"] for page in pages], time.monotonic()
    while time.monotonic() - started < seconds:
        if during:
            during()
        time.sleep(0.5)
    took = time.monotonic() - started
    return [(page.ask("cpu")["seconds"] - before) / took for page, before in zip(pages, cpu)], took


def first_frames(site, build, reference):
    """Fresh starts of the reference page and of the game, in turns, so a
    change in the machine's load reaches both: the medians and each start."""
    game_firsts, reference_firsts = [], []
    for _ in range(STARTS):
        with PageGame(reference, reference, gesture=False, isolated=False) as page:
            reference_firsts.append(wait_for(lambda: page.evaluate("reference.firstFrameMs"), 20, 0.02,
                                             "the reference page's first frame"))
        with PageGame(site, build, gesture=False) as game:
            game.wait_window()
            game_firsts.append(game.evaluate("torvelPage.firstFrameMs"))
    return statistics.median(game_firsts), game_firsts, statistics.median(reference_firsts), reference_firsts


def spin_round(game):
    for key in ("F1", "F1", "F1", "F3", "F4"):
        game.key(key)


def key_to_sound(site, build, presses):
    """Key to sound in the page, the ambience silent: F1 (a coin) pressed at
    random moments once the output has been quiet a while, timed from the
    key event to when the browser's audio output puts out the first loud
    block (its own output timestamp, so the output's latency is counted).
    The medians and 95th percentiles, and the output's own latency."""
    with PageGame(site, build, silent_ambience=True) as game:
        game.wait_window()
        wait_for(lambda: game.evaluate("torvelPage.heard.startFrame !== null"), 10, 0.05, "the sound to start")
        game.evaluate("window.measuredKeys = []; addEventListener('keydown', (e) => {"
                      " if (e.code === 'F1' && !e.repeat) measuredKeys.push(e.timeStamp); }, true); 0")
        quiet = ("(() => { const h = torvelPage.heard, last = h.peaks.length;"
                 " return last > %d && h.peaks.slice(last - %d).every((p) => p <= %d); })()"
                 % (QUIET_BLOCKS, QUIET_BLOCKS, LOUD))
        delays = []
        for _ in range(presses):
            wait_for(lambda: game.evaluate(quiet), 10, 0.05, "the output to go quiet")
            time.sleep(random.uniform(0, 0.05))
            block = game.evaluate("torvelPage.heard.first + torvelPage.heard.peaks.length")
            game.key("F1")
            time.sleep(0.3)
            delay = game.evaluate(
                "(() => { const h = torvelPage.heard;"
                " for (let i = Math.max(0, %d - h.first); i < h.peaks.length; i++)"
                "   if (h.peaks[i] > %d) return torvelPage.heardAt(h.first + i) - measuredKeys[measuredKeys.length - 1];"
                " return null; })()" % (block, LOUD))
            if delay is not None:
                delays.append(delay)
        latency = game.evaluate("torvelPage.outputLatencyMs")
        game.escape(5)
    if not delays:
        return None
    delays.sort()
    return statistics.median(delays), delays[min(len(delays) - 1, int(0.95 * len(delays)))], len(delays), latency


def plain_host_visit(site, build):
    """A first visit from a plain static host: what it downloads, when the
    first frame shows counting the reload, and then a visit offline."""
    record = tempfile.NamedTemporaryFile(prefix="torvel-served-", delete=False).name
    try:
        with PageGame(site, build, gesture=False, isolated=False, record=record) as game:
            def playing():
                try:
                    return game.evaluate("typeof torvelPage !== 'undefined' && torvelPage.frames > 0")
                except Failure:
                    return False  # between the page's two loads
            try:
                wait_for(playing, 20, 0.02, "the first frame from a plain host")
            except Failure as failure:
                print("plain static host: the page does not play (%s)" % failure)
                return None
            shown = game.evaluate("performance.timeOrigin + torvelPage.firstFrameMs") - game.opened_at
            time.sleep(3)  # whatever the page still fetches for later
            names = [line.split()[0] for line in open(record)]
            print("plain static host, first visit: the first frame %.0f ms after navigation, reload included"
                  % shown)
            total = report_download("downloaded on the first visit (%d files)" % len(names), site, names)
            game.ask("offline", on=True)
            game.ask("reload")
            game.wait_window()
            print("with the network off: the first frame %.0f ms after navigation"
                  % game.evaluate("torvelPage.firstFrameMs"))
            return total
    finally:
        os.unlink(record)


def main():
    build = os.path.abspath(sys.argv[1])
    idle = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    spin = float(sys.argv[3]) if len(sys.argv) > 3 else 40
    site, measure = os.path.join(build, "web", "site"), os.path.join(build, "web", "measure")

    report_download("the site's files", site, sorted(os.listdir(site)))
    plain_host_visit(site, build)

    reference = reference_folder()
    try:
        first, firsts, reference_first, reference_firsts = first_frames(site, build, reference)
        print("reference page: first frame %.0f ms after navigation (median of %d: %s)"
              % (reference_first, STARTS, " ".join("%.0f" % f for f in reference_firsts)))
        print("first frame %.0f ms after navigation (median of %d: %s): %.2f times the reference page's"
              " (goal: at most %.1f)" % (first, STARTS, " ".join("%.0f" % f for f in firsts), first / reference_first,
                                         GOALS["first frame"]))
        with PageGame(reference, reference, gesture=False, isolated=False) as beside, \
                PageGame(site, build, gesture=False) as game:
            wait_for(lambda: beside.evaluate("reference.firstFrameMs"), 20, 0.02, "the reference page's first frame")
            game.wait_window()
            time.sleep(SETTLE)

            def phase(title, seconds, during=None, goal=True):
                frames = game.evaluate("torvelPage.frames"), beside.evaluate("reference.frames")
                (cpu, reference_cpu), took = cpu_rates([game, beside], seconds, during)
                print("%s: %.1f frames a second over %.0f s; renderer CPU %.1f %%, %.2f times the reference page's"
                      " beside it (%.1f %%, %.1f frames a second)%s"
                      % (title, (game.evaluate("torvelPage.frames") - frames[0]) / took, took, 100 * cpu,
                         cpu / reference_cpu, 100 * reference_cpu,
                         (beside.evaluate("reference.frames") - frames[1]) / took,
                         " (goal: at most %.1f)" % GOALS["cpu"] if goal else ""))

            phase("idle before the first gesture, without sound", idle / 2, goal=False)
            game.click(400, 40)
            time.sleep(1)
            phase("idle", idle)
            phase("spinning", spin, lambda: spin_round(game))
            game.escape(5)
    finally:
        shutil.rmtree(reference, ignore_errors=True)

    heard = key_to_sound(site, build, PRESSES)
    if heard is None:
        print("key to sound: no sound heard after any key press")
    else:
        print("key to sound (F1's coin, to the browser's audio output): median %.1f ms, 95th percentile %.1f ms"
              " over %d presses; the output's own latency %.1f ms" % heard)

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
