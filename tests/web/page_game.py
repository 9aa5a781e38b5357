"""The browser build played as a person would, in headless Chromium: the same
methods as the desktop tests' Game (tests/e2e/game_driver.py), so the same
scenarios run against the page. Keys and clicks go in through Chromium's own
input, the picture comes from the canvas, the trace from the console and the
sound from what the page's audio worklet played."""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))

import game_driver
import pack_data
from game_driver import Failure, Picture, check, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 128  # frames per audio worklet block, the unit of the page's loudness record


def silenced_site(site, data_dir, folder):
    """A copy of the site whose packed casino.wav holds silence, packed again
    by the page's own packer from the data with that one file silenced."""
    # Copies, not links: the page's server sends nothing from outside its folder.
    shutil.copytree(site, folder, dirs_exist_ok=True)
    pack = os.path.join(folder, "torvel-slots.pack")
    names = pack_data.packed_names(pack)
    data = folder + "-data"
    for name in names:
        os.makedirs(os.path.dirname(os.path.join(data, name)), exist_ok=True)
        shutil.copy(os.path.join(data_dir, name), os.path.join(data, name))
    wav = bytearray(open(os.path.join(data, "sounds", "casino.wav"), "rb").read())
    check(wav[36:40] == b"data", "casino.wav's samples are not where they were")
    wav[44:] = bytes(len(wav) - 44)
    open(os.path.join(data, "sounds", "casino.wav"), "wb").write(wav)
    pack_data.pack(pack, data, names)


class PageProcess:
    """What the desktop tests ask of the game's process: whether it ended."""

    def __init__(self, game):
        self.game = game

    def poll(self):
        return self.game.ended()


class PageGame:
    """One page of the browser build in a fresh headless Chromium.

    viewport: the browser window's size in CSS pixels; touch: a phone's
    touch screen; gesture: whether wait_window clicks the page once, as a
    player does to start the sound. A with block stops it however the block
    ends."""

    quit_key = "Escape"  # the key that ends the game, from the game's facts

    def __init__(self, site, data_dir, missing=(), silent_ambience=False, viewport=(1024, 768), touch=False,
                 gesture=True, program_page="", isolated=True, record=None):
        check(not missing, "the page's data is packaged whole")
        self.folder = tempfile.mkdtemp(prefix="torvel-web-")
        if silent_ambience:
            silenced = os.path.join(self.folder, "site")
            silenced_site(site, data_dir, silenced)
            site = silenced
        self.site = site
        self.gesture = gesture
        serve = [os.path.join(HERE, "..", "..", "web", "serve.py"), self.site]
        if not isolated:
            # A plain static host, without the headers the page's threads need.
            serve = [os.path.join(HERE, "plain_serve.py"), self.site] + (["--record", record] if record else [])
        self.server = subprocess.Popen([sys.executable] + serve, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       text=True)
        self.url = self.server.stdout.readline().strip()
        check(self.url.startswith("http://127.0.0.1:"), "the server printed %r" % self.url)
        # The driver's node modules are installed in the build folder.
        env = dict(os.environ, NODE_PATH=os.environ.get("TORVEL_NODE_MODULES", ""))
        self.bridge = subprocess.Popen(["node", os.path.join(HERE, "page_bridge.js")], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True, env=env)
        self.process = PageProcess(self)
        self.started = time.monotonic()
        opened = self.ask("open", url=self.url + program_page, width=viewport[0], height=viewport[1], touch=touch)
        self.load_ms, self.opened_at = opened["loadedMs"], opened["startedAt"]
        self.touch = touch
        self.lines = []
        self.window = None

    def ask(self, op, **fields):
        self.bridge.stdin.write(json.dumps(dict(fields, op=op)) + "\n")
        self.bridge.stdin.flush()
        line = self.bridge.stdout.readline()
        check(line, "the browser driver stopped")
        reply = json.loads(line)
        check(reply["ok"], "browser driver: %s failed: %s" % (op, reply.get("error")))
        return reply

    def evaluate(self, expression):
        return self.ask("evaluate", expression=expression).get("value")

    def ended(self):
        """None while the game runs; its exit status once the page says it ended."""
        status = self.evaluate("document.body.dataset.ended === undefined ? null : document.body.dataset.ended")
        if status is None:
            return None
        return int(status) if status.lstrip("-").isdigit() else status

    # -- window and input --

    def wait_window(self, timeout=30):
        def shown():
            check(self.ended() is None, "the game ended during start-up (status %s)" % self.ended())
            return self.evaluate("typeof torvelPage !== 'undefined' && torvelPage.frames > 0")
        wait_for(shown, timeout, 0.05, "the game's first frame on the page")
        self.appeared = time.monotonic()
        self.first_frame_s = self.appeared - self.started
        self.window = True
        if self.gesture:
            self.click(400, 40)
        return self.window

    def title(self):
        return self.evaluate("document.title")

    def key(self, name, hold=0.08):
        self.ask("key", name=name, down=True)
        time.sleep(hold)
        self.ask("key", name=name, down=False)
        time.sleep(0.05)

    def tap_key(self, name):
        """Down and up at once, quicker than the game's loop samples keys."""
        self.ask("press", name=name)
        time.sleep(0.05)

    def page_point(self, x, y):
        """A frame pixel's centre in the browser window's CSS pixels."""
        box = self.evaluate("(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                            " return [b.left, b.top, b.width, b.height]; })()")
        return box[0] + (x + 0.5) * box[2] / 800, box[1] + (y + 0.5) * box[3] / 600

    def click(self, x, y):
        px, py = self.page_point(x, y)
        if self.touch:
            self.ask("tap", x=px, y=py)
            time.sleep(0.1)
            return
        self.ask("mouse", x=px, y=py)
        time.sleep(0.05)
        self.ask("mouse", x=px, y=py, button="down")
        time.sleep(0.08)
        self.ask("mouse", x=px, y=py, button="up")
        time.sleep(0.05)

    # -- what the player sees --

    def screenshot(self):
        frame = self.ask("frame")
        return Picture(frame["width"], frame["height"], base64.b64decode(frame["rgb"]))

    # -- what the player hears --

    def audio_position(self):
        return self.evaluate("torvelPage.heard.played")

    def audio_peak(self, first_frame, last_frame):
        first, last = max(first_frame, 0) // BLOCK, max(last_frame, 0) // BLOCK
        return self.evaluate("(() => { const h = torvelPage.heard;"
                             " return h.peaks.slice(Math.max(0, %d - h.first), Math.max(0, %d - h.first))"
                             ".reduce((a, b) => Math.max(a, b), 0); })()" % (first, last + 1))

    wait_audio = game_driver.Game.wait_audio

    # -- what the trace says --

    def trace(self):
        self.lines += self.ask("trace", **{"from": len(self.lines)})["lines"]
        return list(self.lines)

    wait_trace = game_driver.Game.wait_trace

    # -- the end --

    def escape(self, limit):
        """Presses the quit key; the page must say the game ended with status 0 within limit seconds."""
        self.ask("key", name=self.quit_key, down=True)
        pressed = time.monotonic()
        time.sleep(0.08)
        self.ask("key", name=self.quit_key, down=False)
        status = wait_for(lambda: self.ended() is not None and [self.ended()], limit + 20, 0.02,
                          "the page to say the game ended")[0]
        took = time.monotonic() - pressed
        print("Escape to exit: %.2f s" % took)
        check(status == 0, "exit status %s after Escape; page errors:\n%s" % (status, "\n".join(self.errors())))
        check("has ended" in self.evaluate("document.getElementById('status').textContent"),
              "the page does not say the game ended")
        check(took <= limit, "the game took %.2f s to end after Escape (limit %.1f s)" % (took, limit))
        faults = [line for line in self.errors() if line.startswith(("error", "page error"))]
        check(not faults, "the page reported errors:\n%s" % "\n".join(faults))
        return took

    def errors(self):
        return self.ask("errors")["lines"]

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()

    def stop(self):
        """Closes the browser and the server and removes the page's folder."""
        try:
            if self.bridge.poll() is None:
                self.ask("close")
                self.bridge.stdin.close()
                self.bridge.wait(20)
        except (Failure, OSError, subprocess.TimeoutExpired):
            self.bridge.kill()
        self.server.terminate()
        self.server.wait(10)
        shutil.rmtree(self.folder, ignore_errors=True)
