// A BMP decoder of our own, for backends without a library that reads BMP.
// Uncompressed pictures only: 1, 4 and 8 bits with a palette, 16, 24 and 32
// bits, with or without bit masks, bottom-up or top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures claiming more pixels than this are refused before anything is
// allocated: a header of a few bytes could otherwise cost gigabytes. The
// largest font sheet is this size; the game's pictures are far smaller.
constexpr int64_t kMaxBmpPixels = int64_t{1} << 24;

// A decoded picture: pixels 0xAARRGGBB, top row first.
struct BmpPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// Decodes a whole BMP file held in memory. Returns false, leaving picture
// empty, for anything that is not a complete uncompressed BMP.
bool readBmp(const uint8_t* bytes, size_t size, BmpPicture& picture);
