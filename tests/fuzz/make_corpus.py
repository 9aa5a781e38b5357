#!/usr/bin/env python3
"""Seed corpus for the fuzz targets: the generated game data plus small
hand-made files covering the formats' variants.

    make_corpus.py DATA_DIR OUT_DIR

Writes OUT_DIR/bmp, OUT_DIR/wav and OUT_DIR/font (font inputs are a 2-byte
little-endian descriptor length, the descriptor, then the sheet)."""

import math
import os
import struct
import sys

# Generated pictures and sounds can be large; the seeds keep their heads,
# which is where the formats' headers live.
MAX_SEED = 200_000


# ---- BMP -------------------------------------------------------------------

def bmp(width, height, bits, pixel_rows, palette=b"", compression=0, header=40, masks=b""):
    """A BMP file; pixel_rows is the raw pixel data as stored (already padded)."""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, abs(height), 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                           len(pixel_rows), 2835, 2835, len(palette) // 4, 0)
        info += masks
        info += b"\0" * (header - len(info))
    offset = 14 + len(info) + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_rows), 0, 0, offset)
    return file_header + info + palette + pixel_rows


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def rgb24(width, height, colour):
    rows = b""
    for y in range(height):
        rows += padded(b"".join(bytes(colour(x, y)) for x in range(width)))
    return rows


def hand_made_bmps():
    gradient = lambda x, y: (x * 40 % 256, y * 60 % 256, 255)
    magenta = lambda x, y: (255, 0, 255) if (x + y) % 2 else (0, 255, 0)
    grey4 = b"".join(struct.pack("<BBBB", v, v, v, 0) for v in range(0, 256, 16))
    grey256 = b"".join(struct.pack("<BBBB", v, v, v, 0) for v in range(256))
    seeds = {
        "rgb24_2x2": bmp(2, 2, 24, rgb24(2, 2, gradient)),
        "rgb24_3x2_top_down": bmp(3, -2, 24, rgb24(3, 2, magenta)),
        "rgb24_core_header": bmp(2, 2, 24, rgb24(2, 2, gradient), header=12),
        "rgb32_2x2": bmp(2, 2, 32, bytes(range(16))),
        "rgb32_bitfields_v4": bmp(2, 2, 32, bytes(range(16)), compression=3, header=108,
                                  masks=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
        "rgb16_565": bmp(3, 2, 16, padded(b"\x1f\xf8\xe0\x07\x00\xf8") * 2, compression=3, header=40,
                         masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)),
        "pal8_4x4": bmp(4, 4, 8, bytes(range(0, 256, 16)), palette=grey256),
        "pal4_5x3": bmp(5, 3, 4, padded(b"\x01\x23\x40") * 3, palette=grey4),
        "pal1_9x2": bmp(9, 2, 1, padded(b"\xaa\x80") * 2, palette=b"\0\0\0\0\xff\xff\xff\0"),
        "rle8_4x2": bmp(4, 2, 8, b"\x04\x01\x00\x00\x02\x02\x02\x03\x00\x01", palette=grey256,
                        compression=1),
        "rle4_4x2": bmp(4, 2, 4, b"\x04\x12\x00\x00\x04\x34\x00\x01", palette=grey4, compression=2),
        "zero_size": bmp(0, 0, 24, b""),
        "truncated": bmp(64, 64, 24, b"\x10" * 30),
    }
    return seeds


# ---- WAV -------------------------------------------------------------------

def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def wav(fmt_body, data, extra=b""):
    return b"RIFF" + struct.pack("<I", 4 + len(chunk(b"fmt ", fmt_body)) + len(extra) + len(chunk(b"data", data))) \
        + b"WAVE" + chunk(b"fmt ", fmt_body) + extra + chunk(b"data", data)


def fmt(tag, channels, rate, bits, block=None, extra=b""):
    block = block or channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if tag != 1 or extra:
        body += struct.pack("<H", len(extra)) + extra
    return body


def tone(frames, channels, pack):
    return b"".join(pack(math.sin(i / 5.0)) * channels for i in range(frames))


def hand_made_wavs():
    s8 = lambda v: struct.pack("<B", int(128 + 100 * v))
    s16 = lambda v: struct.pack("<h", int(20000 * v))
    s24 = lambda v: struct.pack("<i", int(4_000_000 * v))[:3]
    s32 = lambda v: struct.pack("<i", int(1_000_000_000 * v))
    f32 = lambda v: struct.pack("<f", 0.5 * v)
    u8 = lambda v: bytes([int(128 + 90 * v) & 0xFF])
    guid_pcm = struct.pack("<IHH", 1, 0, 0x10) + bytes([0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    ima_block = struct.pack("<hBB", 0, 0, 0) + bytes(range(0, 252))
    ms_coefs = struct.pack("<" + "hh" * 7, 256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232)
    ms_block = struct.pack("<Bhhhh", 0, 16, 0, 0, 0) + bytes(range(0, 249)) + b"\0" * 0
    seeds = {
        "pcm8_mono_8000": wav(fmt(1, 1, 8000, 8), tone(40, 1, s8)),
        "pcm16_stereo_44100": wav(fmt(1, 2, 44100, 16), tone(64, 2, s16)),
        "pcm16_mono_22050_list": wav(fmt(1, 1, 22050, 16), tone(50, 1, s16),
                                     extra=chunk(b"LIST", b"INFOISFT" + struct.pack("<I", 4) + b"seed")),
        "pcm24_mono_48000": wav(fmt(1, 1, 48000, 24), tone(30, 1, s24)),
        "pcm32_stereo_96000": wav(fmt(1, 2, 96000, 32), tone(30, 2, s32)),
        "float32_stereo_48000": wav(fmt(3, 2, 48000, 32), tone(40, 2, f32)),
        "alaw_mono_8000": wav(fmt(6, 1, 8000, 8), tone(40, 1, u8)),
        "mulaw_mono_8000": wav(fmt(7, 1, 8000, 8), tone(40, 1, u8)),
        "extensible_pcm16": wav(fmt(0xFFFE, 2, 44100, 16, extra=struct.pack("<HI", 16, 3) + guid_pcm),
                                tone(32, 2, s16)),
        "ima_adpcm_mono": wav(fmt(0x11, 1, 22050, 4, block=256, extra=struct.pack("<H", 505)), ima_block,
                              extra=chunk(b"fact", struct.pack("<I", 505))),
        "ms_adpcm_mono": wav(fmt(2, 1, 22050, 4, block=256, extra=struct.pack("<HH", 500, 7) + ms_coefs),
                             ms_block, extra=chunk(b"fact", struct.pack("<I", 500))),
        "one_frame": wav(fmt(1, 1, 44100, 16), b"\x01\x00"),
        "empty_data": wav(fmt(1, 2, 44100, 16), b""),
        "odd_data": wav(fmt(1, 2, 44100, 16), b"\x01\x02\x03"),
    }
    return seeds


# ---- Fonts ------------------------------------------------------------------

def font_input(descriptor, sheet):
    return struct.pack("<H", len(descriptor)) + descriptor + sheet


def small_font(separator=b",", line=b"\n", tag=1, first=65, last=67, widths=(4, 4, 4)):
    values = [b"12", b"5", str(tag).encode(), b"0", str(first).encode(), str(last).encode()]
    text = separator.join(values) + line
    for w in widths:
        text += separator.join([b"0", b"0", str(w).encode(), b"0", b"0", b"0", b"0"]) + line
    return text


def hand_made_fonts():
    sheet = bmp(12, 5, 24, rgb24(12, 5, lambda x, y: (255, 0, 255) if (x + y) % 3 else (255, 255, 255)))
    return {
        "small_commas": font_input(small_font(), sheet),
        "small_blanks_crlf": font_input(small_font(b" \t", b"\r\n"), sheet),
        "small_mixed": font_input(b"12 5\n1,0,65\r\n67\n" + b"0 0 4 0 0 0 0\n" * 3, sheet),
        "tag_two": font_input(small_font(tag=2), sheet),
        "reversed_range": font_input(small_font(first=67, last=65, widths=()), sheet),
        "widths_too_wide": font_input(small_font(widths=(200, 200, 200)), sheet),
        "short_descriptor": font_input(b"12,5,1,0,65,67\n0,0,4\n", sheet),
        "no_sheet": font_input(small_font(), b""),
        "every_code": font_input(b"1024,3,1,0,0,255\n" + b"0,0,4,0,0,0,0\n" * 256,
                                 bmp(16, 3, 24, rgb24(16, 3, lambda x, y: (x * 16, y * 80, 40)))),
    }


# ---- Output -----------------------------------------------------------------

def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data[:MAX_SEED])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    for kind, seeds in (("bmp", hand_made_bmps()), ("wav", hand_made_wavs()), ("font", hand_made_fonts())):
        for name, data in seeds.items():
            write(os.path.join(out_dir, kind), name, data)

    # The game's own data, when it has been generated.
    generated = 0
    for kind, folder, ending in (("bmp", "images", ".bmp"), ("wav", "sounds", ".wav")):
        path = os.path.join(data_dir, folder)
        for name in sorted(os.listdir(path)) if os.path.isdir(path) else []:
            if name.lower().endswith(ending):
                write(os.path.join(out_dir, kind), "game_" + name, read(os.path.join(path, name)))
                generated += 1
    for font in ("OCRAEXT_14", "Arial_22"):
        descriptor = os.path.join(data_dir, font, "font.descriptor")
        sheet = os.path.join(data_dir, font, "font.bmp")
        if os.path.isfile(descriptor) and os.path.isfile(sheet):
            # The sheet goes in whole, uncut, so the seed loads a complete font.
            os.makedirs(os.path.join(out_dir, "font"), exist_ok=True)
            with open(os.path.join(out_dir, "font", "game_" + font), "wb") as out:
                out.write(font_input(read(descriptor), read(sheet)))
            write(os.path.join(out_dir, "bmp"), "game_" + font + "_sheet", read(sheet))
            generated += 1
    print(f"seed corpus in {out_dir} ({generated} generated files used)")


if __name__ == "__main__":
    main()
