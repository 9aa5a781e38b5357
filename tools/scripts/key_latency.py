"""Key-to-frame latency of the running game: presses F1 through the XTEST
extension at random moments and times how long until the coin read-out on
the window changes (polled with GetImage). Prints mean, median, p99 and the
largest delay in milliseconds.
   key_latency.py DISPLAY WINDOW [PRESSES]"""

import os
import random
import statistics
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import xwire  # noqa: E402

F1_KEYSYM = 0xFFBE
# The coin digits of the read-out, in window pixels.
READOUT = (316, 517, 80, 18)


class Probe(xwire.XConnection):
    def keycode_for(self, keysym):
        first, count = 8, 248
        self.sock.sendall(struct.pack("<BxHBBxx", 101, 2, first, count))
        reply = self._reply()
        per = reply[1]
        syms = struct.unpack("<%dI" % (count * per), reply[32:32 + 4 * count * per])
        for i in range(count):
            if keysym in syms[i * per:(i + 1) * per]:
                return first + i
        raise xwire.XError("no keycode for keysym %#x" % keysym)

    def fake_key(self, xtest, keycode, down):
        self.sock.sendall(struct.pack("<BBHBBxxIIxxxxxxxxhhxxxxxxxB", xtest, 2, 9, 2 if down else 3, keycode,
                                      0, 0, 0, 0, 0))

    def image(self, window, x, y, width, height):
        self.sock.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, window, x, y, width, height, 0xFFFFFFFF))
        return self._reply()[32:]


def main():
    display, window = sys.argv[1], int(sys.argv[2])
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    probe = Probe(display)
    xtest = probe.extension("XTEST")[0]
    f1 = probe.keycode_for(F1_KEYSYM)
    rng = random.Random(15)
    delays = []
    for _ in range(presses):
        time.sleep(rng.uniform(0.08, 0.16))
        before = probe.image(window, *READOUT)
        probe.fake_key(xtest, f1, True)
        probe.sync()
        pressed = time.monotonic()
        while probe.image(window, *READOUT) == before:
            if time.monotonic() - pressed > 1.0:
                raise SystemExit("the read-out did not change within a second of F1")
        delays.append((time.monotonic() - pressed) * 1000.0)
        time.sleep(0.04)
        probe.fake_key(xtest, f1, False)
        probe.sync()
    delays.sort()
    p99 = delays[min(len(delays) - 1, int(round(0.99 * (len(delays) - 1))))]
    print("key to frame over %d presses: mean %.1f ms, median %.1f ms, p99 %.1f ms, max %.1f ms"
          % (len(delays), statistics.mean(delays), statistics.median(delays), p99, delays[-1]))


if __name__ == "__main__":
    main()
