#!/usr/bin/env python3
"""Where five reels left to stop by themselves come to rest, from the rules of
the reel move alone: positions are 32-bit integers, speeds 32-bit floats, and
position - speed is a 32-bit float difference rounded half to even.

    reel_rest_model.py [COUNT [SEED]]

Searches random start states (resting positions, start speeds in [30, 34))
for ones where that difference and the exact one lead to other rests, and
prints them as rows for the reels test's table. Needs only the standard
library: a float32 is a double rounded through struct."""

import random
import struct
import sys

SYMBOL = 85
TOP = 850
ARMING = 9


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def from_bits(b):
    return struct.unpack("<f", struct.pack("<I", b))[0]


def rests(positions, speeds, in_float, tick_limit=5000):
    """Final positions, or None when a reel arms the stop before the last one
    (nobody presses SPIN, so the rest would never come)."""
    pos, speed = list(positions), list(speeds)
    current = 0
    armed = False
    for _ in range(tick_limit):
        for i in range(5):
            # Exact in a double: both operands are float32 values of small size.
            difference = f32(f32(pos[i]) - speed[i]) if in_float else pos[i] - speed[i]
            moved = round(difference)  # halves to even
            pos[i] = TOP if moved < 0 else moved
        if current >= 5:
            return pos
        if speed[current] > 0.0:
            if armed:
                return None
            speed[current] = f32(speed[current] - 1.0)
            continue
        speed[current] = 0.0
        if pos[current] % SYMBOL != 0:
            pos[current] += 1
            continue
        if pos[current] // SYMBOL == ARMING:
            armed = True
        current += 1
    return None


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 6
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20140101)
    example = ([595, 680, 680, 425, 680], [from_bits(b) for b in (0x41f3fff0, 0x41f22194, 0x42009e8c, 0x41fa1fd8, 0x41f98844)])
    found = 0

    def show(positions, speeds):
        in_float, exact = rests(positions, speeds, True), rests(positions, speeds, False)
        if in_float is None or exact is None or in_float == exact:
            return False
        print("    {{%s}, {%s}, {%s}},  // exact difference: %s" % (
            ", ".join(map(str, positions)), ", ".join("0x%08x" % bits(s) for s in speeds),
            ", ".join(map(str, in_float)), " ".join(map(str, exact))))
        return True

    if not show(*example):
        print("the issue's example does not part", file=sys.stderr)
    while found < count:
        positions = [SYMBOL * rng.randrange(11) for _ in range(5)]
        speeds = [f32(rng.random() * 4.0 + 30.0) for _ in range(5)]
        found += show(positions, speeds)

if __name__ == "__main__":
    main()
