"""Runs the real game under an X server and plays it as a person would:
xdotool key presses and clicks in, screenshots, the mixed sound and the
trace lines out. Standard library only."""

import array
import os
import shutil
import signal
import subprocess
import tempfile
import time

import xwire

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests


class Skip(Exception):
    pass


class Failure(AssertionError):
    pass


def unavailable(message):
    """A missing tool skips the test on a developer's machine, but fails it in CI,
    where ./test has installed everything."""
    if os.environ.get("CI") == "true":
        return Failure(message)
    return Skip(message)


def run_reported(name, run):
    """Runs run() and prints how it went; returns what ctest reads from it: 0
    when it passed, SKIP when something it needs is missing, 1 when it failed."""
    started = time.monotonic()
    try:
        run()
    except Skip as reason:
        print("SKIPPED: %s" % reason)
        return SKIP
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("%s passed in %.1f s" % (name, time.monotonic() - started))
    return 0


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, timeout, interval=0.05, what="condition"):
    """Polls condition() until it returns something true; that value is returned."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def tool(*args, timeout=20):
    return subprocess.run(args, capture_output=True, timeout=timeout, check=False)


# ---- X server ------------------------------------------------------------------

WITH_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "scripts", "with-xvfb.sh")


class Display:
    """The display ./test exported, or a private Xvfb started for this test; a
    with block closes it however the block ends."""

    def __init__(self, screen=None):
        """screen ("WxHxD") asks for a private server of that size."""
        self.process = None
        for needed in ("xdotool", "import", "Xvfb", "xdpyinfo"):
            if shutil.which(needed) is None:
                raise unavailable("%s is not installed (tools/debian-packages-test.txt lists it)" % needed)
        self.name = "" if screen else os.environ.get("TORVEL_TEST_DISPLAY", "")
        if not self.name:
            self.name = self._start_xvfb(screen)
        wait_for(lambda: tool("xdpyinfo", "-display", self.name).returncode == 0, 20,
                 what="X server %s" % self.name)

    def _start_xvfb(self, screen=None):
        # The shared script keeps the server while its standard input is open, so
        # the server goes with this test even when the test is killed.
        size = ["--screen", screen] if screen else []
        self.process = subprocess.Popen([WITH_XVFB, *size, "sh", "-c", 'echo "$DISPLAY"; exec cat >/dev/null'],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        name = self.process.stdout.readline().decode().strip()
        if not name:
            raise Failure("%s started no X server (status %s)" % (WITH_XVFB, self.process.wait(30)))
        return name

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        """Stops a private server (and waits until it is gone); safe to call twice."""
        if self.process:
            self.process.stdin.close()
            self.process.wait(10)
            self.process.stdout.close()
            self.process = None


# ---- Pictures ------------------------------------------------------------------

class Picture:
    """RGB pixels, top row first; pixel(x, y) -> (r, g, b)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    @staticmethod
    def from_ppm(data):
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        check(fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format")
        width, height = int(fields[1]), int(fields[2])
        return Picture(width, height, data[at + 1:at + 1 + width * height * 3])

    @staticmethod
    def from_bmp(path):
        """Uncompressed 24- or 32-bit BMP, as the data generator writes them."""
        data = open(path, "rb").read()
        offset = int.from_bytes(data[10:14], "little")
        width = int.from_bytes(data[18:22], "little", signed=True)
        height = int.from_bytes(data[22:26], "little", signed=True)
        bits = int.from_bytes(data[28:30], "little")
        check(bits in (24, 32), "%s: %d-bit BMP not handled by the test" % (path, bits))
        step = bits // 8
        row_bytes = (width * step + 3) // 4 * 4
        rgb = bytearray(width * abs(height) * 3)
        for y in range(abs(height)):
            source = offset + (y if height < 0 else abs(height) - 1 - y) * row_bytes
            for x in range(width):
                b, g, r = data[source + x * step:source + x * step + 3]
                rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes((r, g, b))
        return Picture(width, abs(height), bytes(rgb))


MAGENTA = (255, 0, 255)


class Font:
    """A font folder read the way the game reads it: descriptor values (a value
    ends at a comma, a blank or a line end) and the glyph sheet beside it."""

    def __init__(self, folder):
        text = open(os.path.join(folder, "font.descriptor"), "rb").read().decode("latin-1")
        values, at = [], 0
        while at < len(text):
            while at < len(text) and text[at] in " \t":
                at += 1
            start = at
            while at < len(text) and text[at] not in ", \t\r\n":
                at += 1
            token = text[start:at]
            if at < len(text) and text[at] == "\r" and text[at + 1:at + 2] == "\n":
                at += 1
            at += 1
            digits = token.lstrip("+-")
            values.append(int(digits) if digits.isdigit() else 0)
        values += [0] * 2000
        self.height, self.first, self.last = values[1], values[4], values[5]
        self.widths, self.starts, column = {}, {}, 0
        for i, code in enumerate(range(self.first, self.last + 1)):
            self.widths[code] = values[6 + 7 * i + 2]
            self.starts[code] = column
            column += self.widths[code]
        self.sheet = Picture.from_bmp(os.path.join(folder, "font.bmp"))

    def glyph_pixels(self, text, x, y, colour=None):
        """{(x, y): (r, g, b)} of every glyph pixel the text draws at (x, y);
        colour replaces the sheet's colours (a recoloured font)."""
        out, pen = {}, x
        for ch in text.encode("latin-1"):
            if ch not in self.widths:
                pen += self.height
                continue
            for column in range(self.widths[ch]):
                for row in range(self.height):
                    rgb = self.sheet.pixel(self.starts[ch] + column, row)
                    if rgb != MAGENTA:
                        out[(pen + column, y + row)] = colour or rgb
            pen += self.widths[ch]
        return out


# ---- The game ------------------------------------------------------------------

DATA_FOLDERS = ("images", "sounds", "OCRAEXT_14", "Arial_22")
FRAME_BYTES = 4  # the disk output: 16-bit stereo
RATE = 44100


def silent_wav(path, seconds=1.0):
    frames = int(RATE * seconds)
    data = bytes(frames * 4)
    header = b"RIFF" + (36 + len(data)).to_bytes(4, "little") + b"WAVEfmt " + (16).to_bytes(4, "little")
    header += (1).to_bytes(2, "little") + (2).to_bytes(2, "little") + RATE.to_bytes(4, "little")
    header += (RATE * 4).to_bytes(4, "little") + (4).to_bytes(2, "little") + (16).to_bytes(2, "little")
    with open(path, "wb") as out:
        out.write(header + b"data" + len(data).to_bytes(4, "little") + data)


class Game:
    """One run of torvel-slots in a fresh folder holding links to the data;
    a with block stops it however the block ends.

    stdout: None for the trace file, "closed" to start the game with descriptor
    1 closed, or a descriptor of the test's own (a pipe's write end).
    data_file: make_file(path, source) for each data file instead of a link to
    the real data (a FIFO, a link to an endless device)."""

    quit_key = None  # the X name of the key that ends the game, from the game's facts

    def __init__(self, binary, data_dir, display, missing=(), silent_ambience=False, stdout=None, data_file=None,
                 settings=None, config=None):
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="torvel-e2e-")
        for name in DATA_FOLDERS:
            if name in missing:
                continue
            if data_file:
                os.mkdir(os.path.join(self.folder, name))
                for entry in os.listdir(os.path.join(data_dir, name)):
                    data_file(os.path.join(self.folder, name, entry), os.path.join(data_dir, name, entry))
            elif name == "sounds" and silent_ambience:
                # A silent ambience leaves the effects alone on the output.
                os.mkdir(os.path.join(self.folder, name))
                for wav in os.listdir(os.path.join(data_dir, name)):
                    os.symlink(os.path.join(data_dir, name, wav), os.path.join(self.folder, name, wav))
                os.remove(os.path.join(self.folder, name, "casino.wav"))
                silent_wav(os.path.join(self.folder, name, "casino.wav"))
            else:
                os.symlink(os.path.join(data_dir, name), os.path.join(self.folder, name))
        self.audio_path = os.path.join(self.folder, "output.raw")
        self.trace_path = os.path.join(self.folder, "trace.txt")
        # A settings folder of the game's own, never the user's: empty unless
        # the scenario gives the settings file's text, or one it keeps
        # between runs (config).
        self.config_path = config or os.path.join(self.folder, "config")
        if settings is not None:
            os.makedirs(os.path.join(self.config_path, "torvel-slots"), exist_ok=True)
            with open(os.path.join(self.config_path, "torvel-slots", "settings"), "w") as f:
                f.write(settings)
        env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio_path,
                   XDG_CONFIG_HOME=self.config_path)
        env.pop("SDL_VIDEODRIVER", None)
        self.trace_file = open(self.trace_path, "wb")
        self.stderr_path = os.path.join(self.folder, "stderr.txt")
        self.stderr_file = open(self.stderr_path, "wb")
        self.started = time.monotonic()
        out, before_exec = self.trace_file, None
        if stdout == "closed":
            out, before_exec = None, lambda: os.close(1)
        elif stdout is not None:
            out = stdout
        self.process = subprocess.Popen([binary], cwd=self.folder, env=env, stdout=out, stderr=self.stderr_file,
                                        start_new_session=True, preexec_fn=before_exec)
        self.window = None

    # -- window and input --

    def wait_window(self, timeout=30):
        def find():
            check(self.process.poll() is None, "the game ended during start-up (status %s)" % self.process.poll())
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Torvel Slots$"],
                                   capture_output=True, env=dict(os.environ, DISPLAY=self.display.name))
            ids = found.stdout.split()
            return int(ids[-1]) if ids else None
        self.window = wait_for(find, timeout, 0.1, "the game's window")
        self.appeared = time.monotonic()
        self.xdo("windowfocus", str(self.window))
        self.xdo("mousemove", "--window", str(self.window), "400", "40")
        return self.window

    def xdo(self, *args):
        result = subprocess.run(["xdotool", *args], capture_output=True, timeout=20,
                                env=dict(os.environ, DISPLAY=self.display.name))
        check(result.returncode == 0, "xdotool %s failed: %s" % (" ".join(args), result.stderr.decode()))
        return result.stdout.decode()

    def title(self):
        return self.xdo("getwindowname", str(self.window)).strip()

    def key(self, name, hold=0.08):
        """Key down, a short hold, key up, as a finger does."""
        self.xdo("windowfocus", str(self.window))
        self.xdo("keydown", name)
        time.sleep(hold)
        self.xdo("keyup", name)
        time.sleep(0.05)

    def click(self, x, y):
        self.xdo("mousemove", "--window", str(self.window), str(x), str(y))
        time.sleep(0.05)
        self.xdo("mousedown", "1")
        time.sleep(0.08)
        self.xdo("mouseup", "1")
        time.sleep(0.05)

    def close_button(self):
        """What a window manager sends when the close button is clicked."""
        xwire.send_delete_window(self.display.name, self.window)

    # -- what the player sees --

    def screenshot(self):
        result = subprocess.run(["import", "-window", str(self.window), "-depth", "8", "ppm:-"], capture_output=True, timeout=30,
                                env=dict(os.environ, DISPLAY=self.display.name))
        check(result.returncode == 0, "screenshot failed: %s" % result.stderr.decode())
        return Picture.from_ppm(result.stdout)

    # -- what the player hears --

    def audio_position(self):
        try:
            return os.path.getsize(self.audio_path) // FRAME_BYTES
        except OSError:
            return 0

    def audio_peak(self, first_frame, last_frame):
        """Largest sample magnitude between two frame positions of the output."""
        first_frame = max(first_frame, 0)
        with open(self.audio_path, "rb") as f:
            f.seek(first_frame * FRAME_BYTES)
            data = f.read(max(last_frame - first_frame, 0) * FRAME_BYTES)
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        return max((abs(s) for s in samples), default=0)

    def wait_audio(self, frame, timeout=20):
        """Waits until the output has been written up to frame."""
        wait_for(lambda: self.audio_position() >= frame, timeout, what="sound output to reach frame %d" % frame)

    # -- what the trace says --

    def trace(self):
        with open(self.trace_path, "rb") as f:
            text = f.read().decode("latin-1")
        lines = text.split("\n")
        return [line.rstrip("\r") for line in lines[:-1]]  # the last one may still be incomplete

    def wait_trace(self, predicate, start, timeout, what):
        """First trace line from index start on that satisfies predicate: (index, line)."""
        def find():
            check(self.process.poll() is None, "the game ended (status %s) while waiting for %s"
                  % (self.process.poll(), what))
            lines = self.trace()
            for i in range(start, len(lines)):
                if predicate(lines[i]):
                    return (i, lines[i])
            return None
        return wait_for(find, timeout, 0.02, what)

    # -- the end --

    def escape(self, limit):
        """Presses the quit key; the game must end with status 0 within limit seconds."""
        self.xdo("windowfocus", str(self.window))
        self.xdo("keydown", self.quit_key)
        pressed = time.monotonic()
        time.sleep(0.08)
        self.xdo("keyup", self.quit_key)
        try:
            status = self.process.wait(limit + 20)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end after Escape")
        took = time.monotonic() - pressed
        print("Escape to exit: %.2f s" % took)
        check(status == 0, "exit status %d after Escape; stderr:\n%s" % (status, self.stderr()))
        check(took <= limit, "the game took %.2f s to end after Escape (limit %.1f s)" % (took, limit))
        return took

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()

    def stop(self):
        """Kills the game if it still runs and removes its folder."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(10)
        self.trace_file.close()
        self.stderr_file.close()
        shutil.rmtree(self.folder, ignore_errors=True)
