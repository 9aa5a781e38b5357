// BMP files written by hand for the loader tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bmp_encoder {

// Picture as rows of 0xRRGGBB, top row first.
using Picture = std::vector<std::vector<uint32_t>>;

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A minimal uncompressed BMP: 8 (palette of the picture's colours), 24 or 32
// bits, rows bottom-up unless topDown, each padded to 4 bytes. The 32-bit
// form stores alphaByte in every pixel's fourth byte.
inline std::vector<uint8_t> encodeBmp(const Picture& picture, int bits, bool topDown = false, uint8_t alphaByte = 0) {
  int height = static_cast<int>(picture.size());
  int width = static_cast<int>(picture[0].size());
  std::vector<uint32_t> palette;
  if (bits == 8) {
    for (const auto& row : picture)
      for (uint32_t c : row)
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  }
  int rowBytes = (width * bits / 8 + 3) / 4 * 4;
  uint32_t dataOffset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, dataOffset + rowBytes * height);
  put32(out, 0);
  put32(out, dataOffset);
  put32(out, 40);
  put32(out, width);
  put32(out, topDown ? static_cast<uint32_t>(-height) : height);
  put16(out, 1);
  put16(out, bits);
  put32(out, 0);  // no compression
  put32(out, rowBytes * height);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, static_cast<uint32_t>(palette.size()));
  put32(out, 0);
  for (uint32_t c : palette) put32(out, c & 0xFFFFFF);
  for (int i = 0; i < height; ++i) {
    const auto& row = picture[topDown ? i : height - 1 - i];
    size_t start = out.size();
    for (uint32_t c : row) {
      if (bits == 8) {
        out.push_back(static_cast<uint8_t>(std::find(palette.begin(), palette.end(), c) - palette.begin()));
        continue;
      }
      out.push_back(c & 0xFF);
      out.push_back((c >> 8) & 0xFF);
      out.push_back((c >> 16) & 0xFF);
      if (bits == 32) out.push_back(alphaByte);
    }
    while (out.size() - start < static_cast<size_t>(rowBytes)) out.push_back(0);
  }
  return out;
}

}  // namespace bmp_encoder

using bmp_encoder::encodeBmp;
using bmp_encoder::Picture;
