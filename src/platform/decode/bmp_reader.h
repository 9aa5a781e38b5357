// A BMP decoder of our own, for backends without a library that reads BMP.
// Uncompressed pictures only: 1, 4 and 8 bits with a palette, 16, 24 and 32
// bits, with or without bit masks, bottom-up or top-down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

// Decodes a whole BMP file held in memory into picture (its size, pixels
// 0xAARRGGBB top row first). Returns false, leaving picture empty, for
// anything that is not a complete uncompressed BMP. Pixel data must be in the
// file, so a picture costs at most 32 times the file; callers refuse larger
// claims before (gfx_bmp.cpp).
bool readBmp(const uint8_t* bytes, size_t size, GfxImage& picture);
