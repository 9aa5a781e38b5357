"""Key to sound and Escape to exit of the game against plain SDL programs
with the same window, pacing and audio device (bench/floor/), in one run on
the display DISPLAY names.

Key to sound: F1 is pressed through XTEST at random moments, each time after
the output has gone quiet, and timed until the buffer holding the first
sample of the sound (the game's coin drop, the floor's click) was written by
SDL's disk audio driver. That driver writes through a 4 KiB stdio buffer, so
its file grows every second 512-frame period, when the period after the two
it carries is written: a buffer's time is that of the growth that carried
it, less one period, or two when it was the first of the two.
The game runs in a folder of links to the data with a silent ambience.

Escape to exit: the program is started, left to settle for a second, and
timed from the XTEST Escape press to the end of its process.

   floor_latency.py BUILD [PRESSES [EXITS]]     (defaults 60 and 16)
BUILD holds the data, the floors and the game; GAME names another game
program to time instead (an earlier build, for figures before a change)."""

import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
import key_latency  # noqa: E402
from game_driver import DATA_FOLDERS, silent_wav  # noqa: E402

F1_KEYSYM = 0xFFBE
ESCAPE_KEYSYM = 0xFF1B
CHUNK = 4096      # bytes the disk driver's file grows by
PERIOD = 2048     # bytes of one 512-frame stereo 16-bit period
QUIET = 3 * CHUNK  # output silent for this long before a press


def game_folder(build):
    """A folder of links to the built data, the ambience silent."""
    folder = tempfile.mkdtemp(prefix="torvel-latency-")
    for name in DATA_FOLDERS:
        if name != "sounds":
            os.symlink(os.path.join(build, name), os.path.join(folder, name))
            continue
        os.mkdir(os.path.join(folder, name))
        for wav in os.listdir(os.path.join(build, name)):
            if wav != "casino.wav":
                os.symlink(os.path.join(build, name, wav), os.path.join(folder, name, wav))
        silent_wav(os.path.join(folder, name, "casino.wav"))
    return folder


class Program:
    """One run of a program whose window has the title name, sound to a file."""

    def __init__(self, command, name, folder):
        self.audio = os.path.join(folder, "output.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio)
        env.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        end = time.monotonic() + 20
        self.window = None
        while self.window is None:
            if self.process.poll() is not None or time.monotonic() > end:
                raise SystemExit("%s: no window (status %s)" % (name, self.process.poll()))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                                   capture_output=True).stdout.split()
            self.window = int(found[-1]) if found else None
            time.sleep(0.05)
        subprocess.run(["xdotool", "windowfocus", str(self.window), "mousemove", "--window", str(self.window),
                        "400", "40"], capture_output=True)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)


class Output:
    """The disk driver's file as it grows: each growth's time, and the bytes."""

    def __init__(self, path):
        end = time.monotonic() + 10
        while not os.path.exists(path):
            if time.monotonic() > end:
                raise SystemExit("no sound output at %s" % path)
            time.sleep(0.01)
        self.file = open(path, "rb")
        self.data = bytearray()
        self.grown = []  # (time, size) of every growth seen

    def poll(self):
        chunk = self.file.read()
        if chunk:
            self.data += chunk
            self.grown.append((time.monotonic(), len(self.data)))
        return bool(chunk)

    def period(self):
        """Seconds between two writes of the driver, from the latest growths."""
        steps = [(b[0] - a[0]) * PERIOD / (b[1] - a[1]) for a, b in zip(self.grown[-20:], self.grown[-19:])
                 if b[1] > a[1]]
        return statistics.median(steps) if steps else 512 / 44100

    def written_at(self, offset):
        """When the period holding byte offset was written. A full stdio buffer
        goes out at the next write, so a growth comes one period after the
        last period it carries."""
        for at, size in self.grown:
            if size > offset:
                periods_after = (size - 1 - offset) // PERIOD + 1
                return at - periods_after * self.period()
        raise ValueError("offset %d not written yet" % offset)

    def wait_quiet(self, timeout=5.0):
        end = time.monotonic() + timeout
        while True:
            self.poll()
            tail = self.data[-QUIET:]
            if len(tail) == QUIET and not tail.strip(b"\0"):
                return
            if time.monotonic() > end:
                raise SystemExit("the output never went quiet")
            time.sleep(0.002)


def key_to_sound(program, presses, rng):
    probe = key_latency.Probe(os.environ["DISPLAY"])
    xtest = probe.extension("XTEST")[0]
    f1 = probe.keycode_for(F1_KEYSYM)
    out = Output(program.audio)
    time.sleep(1.0)  # start-up settles
    delays = []
    for _ in range(presses):
        out.wait_quiet()
        time.sleep(rng.uniform(0.0, 0.05))
        out.poll()
        start = len(out.data)
        probe.fake_key(xtest, f1, True)
        probe.sync()
        pressed = time.monotonic()
        onset = None
        while onset is None:
            if out.poll():
                new = bytes(out.data[start:])
                stripped = new.lstrip(b"\0")
                if stripped:
                    onset = start + len(new) - len(stripped)
            if time.monotonic() - pressed > 1.0:
                raise SystemExit("no sound within a second of F1")
            time.sleep(0.0002)
        delays.append((out.written_at(onset) - pressed) * 1000.0)
        probe.fake_key(xtest, f1, False)
        probe.sync()
    probe.close()
    return delays


def escape_to_exit(command, name, folder, runs):
    times = []
    for _ in range(runs):
        program = Program(command, name, folder)
        try:
            time.sleep(1.0)
            probe = key_latency.Probe(os.environ["DISPLAY"])
            xtest = probe.extension("XTEST")[0]
            escape = probe.keycode_for(ESCAPE_KEYSYM)
            probe.fake_key(xtest, escape, True)
            probe.sync()
            pressed = time.monotonic()
            # A blocking wait: wait(timeout) polls with growing sleeps, which
            # rounds the end up to 32 or 64 ms.
            watchdog = threading.Timer(10, program.process.kill)
            watchdog.start()
            program.process.wait()
            ended = time.monotonic()
            watchdog.cancel()
            times.append((ended - pressed) * 1000.0)
            probe.fake_key(xtest, escape, False)
            probe.sync()
            probe.close()
        finally:
            program.stop()
    return times


def summary(values):
    ordered = sorted(values)
    p99 = ordered[min(len(ordered) - 1, int(round(0.99 * (len(ordered) - 1))))]
    return statistics.mean(ordered), p99


def main():
    build = os.path.abspath(sys.argv[1])
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    exits = int(sys.argv[3]) if len(sys.argv) > 3 else 16
    folder = game_folder(build)
    game = ([os.environ.get("GAME") or os.path.join(build, "torvel-slots")], "Torvel Slots")
    sound_floor = ([os.path.join(build, "bench", "bench_key_sound_floor")], "key sound floor")
    exit_floor = ([os.path.join(build, "bench", "bench_escape_floor")], "escape floor")
    try:
        results = {}
        for label, (command, name) in (("floor", sound_floor), ("game", game)):
            program = Program(command, name, folder)
            try:
                results[label] = summary(key_to_sound(program, presses, random.Random(22)))
            finally:
                program.stop()
        (fm, fp), (gm, gp) = results["floor"], results["game"]
        print("key to sound over %d presses: game mean %.1f ms, p99 %.1f ms; floor mean %.1f ms, p99 %.1f ms; "
              "game/floor %.2fx mean, %.2fx p99" % (presses, gm, gp, fm, fp, gm / fm, gp / fp))
        floor_exit = summary(escape_to_exit(*exit_floor, folder, exits))
        game_exit = summary(escape_to_exit(*game, folder, exits))
        print("Escape to exit over %d runs: game mean %.1f ms, max %.1f ms; floor mean %.1f ms, max %.1f ms; "
              "game/floor %.2fx mean" % (exits, game_exit[0], game_exit[1], floor_exit[0], floor_exit[1],
                                         game_exit[0] / floor_exit[0]))
    finally:
        subprocess.run(["rm", "-rf", folder])


if __name__ == "__main__":
    main()
