// A BMP decoder of our own, for backends without a library that reads BMP.
// It reads what the desktop build's SDL reads, pixel for pixel, but for
// run-length coding and for pictures of 1, 2 or 4 bits marked with bit
// masks, which it refuses: 1, 2, 4 and 8 bits with a palette (or 8 bits as
// 3-3-2), 12, 15 and 16 bits, 24 and 32 bits, with the bit-mask layouts SDL
// knows, bottom-up or top-down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

// Decodes a whole BMP file held in memory into picture (its size, pixels
// 0xAARRGGBB top row first). Returns false, leaving picture empty, for
// anything it does not read. Pixel data must be in the file, so a picture
// costs at most 32 times the file, whatever the header claims (callers also
// refuse large claims before, gfx_bmp.cpp).
bool readBmp(const uint8_t* bytes, size_t size, GfxImage& picture);
