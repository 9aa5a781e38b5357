#!/usr/bin/env python3
"""Packs the game's data files into one compressed file for the page:

    pack_data.py OUT DATA_DIR FILE...

FILE are paths relative to DATA_DIR, kept as the game opens them. The
package is gzip (the browser's own DecompressionStream undoes it) of:

    "TORVELPK", a 32-bit little-endian index length, the index (JSON: each
    file's path and size, and where a WAV file's 16-bit samples are), then
    the files one after another.

The 16-bit samples of a WAV file are stored as their second differences,
each channel on its own, low bytes first and then high bytes: a sound's
neighbouring samples are close, so that form compresses far better than the
samples themselves. page.js restores the files byte for byte."""

import gzip
import json
import os
import struct
import sys

MAGIC = b"TORVELPK"


def wav_samples(data):
    """(offset, length, channels) of the 16-bit PCM samples in a WAV file, or None."""
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    at, fmt = 12, None
    while at + 8 <= len(data):
        name, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = at + 8
        if name == b"fmt " and size >= 16:
            tag, channels, _, _, _, bits = struct.unpack_from("<HHIIHH", data, body)
            fmt = (tag, channels, bits)
        elif name == b"data" and fmt is not None:
            tag, channels, bits = fmt
            if tag != 1 or bits != 16 or channels < 1:
                return None
            length = min(size, len(data) - body) // 2 * 2
            return body, length, channels
        at = body + size + (size & 1)
    return None


def second_differences(samples, channels):
    """Each channel's samples as second differences (wrapping in 16 bits),
    split into a plane of low bytes and one of high bytes."""
    count = len(samples) // 2
    values = struct.unpack("<%dh" % count, samples)
    out = [0] * count
    for channel in range(channels):
        previous = step = 0
        for i in range(channel, count, channels):
            difference = (values[i] - previous) & 0xFFFF
            out[i] = (difference - step) & 0xFFFF
            previous, step = values[i], difference
    return bytes(v & 0xFF for v in out) + bytes(v >> 8 for v in out)


def pack(out_path, data_dir, names):
    index, payload = [], []
    for name in names:
        data = open(os.path.join(data_dir, name), "rb").read()
        entry = {"path": name, "size": len(data)}
        samples = wav_samples(data) if name.endswith(".wav") else None
        if samples:
            at, length, channels = samples
            data = data[:at] + second_differences(data[at:at + length], channels) + data[at + length:]
            entry["samples"] = {"at": at, "length": length, "channels": channels}
        index.append(entry)
        payload.append(data)
    head = json.dumps(index, separators=(",", ":")).encode()
    whole = MAGIC + struct.pack("<I", len(head)) + head + b"".join(payload)
    # No time stamp in the header: the same data gives the same package.
    with open(out_path, "wb") as out:
        out.write(gzip.compress(whole, 9, mtime=0))


def packed_names(path):
    """The paths of the files in a package, in their order."""
    whole = gzip.decompress(open(path, "rb").read())
    length = struct.unpack_from("<I", whole, len(MAGIC))[0]
    start = len(MAGIC) + 4
    return [entry["path"] for entry in json.loads(whole[start:start + length])]


if __name__ == "__main__":
    pack(sys.argv[1], sys.argv[2], sys.argv[3:])
