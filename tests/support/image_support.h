// Shared helpers for tests that draw: pixels of images, tiny BMP sheets, font
// images built in memory, a reader for the "code font" and window snapshots.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "support/bmp_encoder.h"

namespace testsupport {

inline uint32_t pixelAt(const GfxImage& image, int32_t x, int32_t y) {
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}
inline void setPixel(GfxImage& image, int32_t x, int32_t y, uint32_t colour) {
  image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}
inline uint32_t rgb(uint32_t pixel) { return pixel & 0x00FFFFFFu; }

// A 24-bit bottom-up BMP of width x height from pixel(x, y) -> 0xRRGGBB.
inline std::vector<uint8_t> bmp24(int32_t width, int32_t height,
                                  const std::function<uint32_t(int32_t, int32_t)>& pixel) {
  Picture picture(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width)));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture[y][x] = pixel(x, y);
  return encodeBmp(picture, 24);
}

// Writes bmp24(width, height, pixel) to path.
inline void writeBmp24(const std::string& path, int32_t width, int32_t height,
                       const std::function<uint32_t(int32_t, int32_t)>& pixel) {
  const std::vector<uint8_t> bytes = bmp24(width, height, pixel);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void setHeaderByte(GfxImage& image, int32_t k, uint8_t value) {
  uint32_t& word = image.pixels[static_cast<size_t>(k) / 4];
  const int shift = (k % 4) * 8;
  word = (word & ~(0xFFu << shift)) | (uint32_t{value} << shift);
}

// A font image built directly: header row, then glyph rows from
// glyph(code, column within glyph, row) -> pixel (kKeyColour for blank).
inline GfxImage* makeFontImage(int32_t first, const std::vector<uint8_t>& widths, int32_t glyphHeight,
                               const std::function<uint32_t(int32_t, int32_t, int32_t)>& glyph,
                               int32_t sheetWidth = 0) {
  int32_t total = 0;
  for (uint8_t w : widths) total += w;
  if (sheetWidth == 0) sheetWidth = total;
  GfxImage* image = gfxCreateImage(sheetWidth, glyphHeight + 1);
  setHeaderByte(*image, 0, 0);
  setHeaderByte(*image, 1, static_cast<uint8_t>(first));
  setHeaderByte(*image, 2, static_cast<uint8_t>(first + static_cast<int32_t>(widths.size()) - 1));
  int32_t column = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    setHeaderByte(*image, 3 + static_cast<int32_t>(i), widths[i]);
    for (int32_t c = 0; c < widths[i]; ++c)
      for (int32_t r = 0; r < glyphHeight; ++r)
        setPixel(*image, column + c, r + 1, glyph(first + static_cast<int32_t>(i), c, r));
    column += widths[i];
  }
  return image;
}

// The code font: codes 32..126, each glyph 2 columns by 8 rows; column 0 holds
// the bits of the code (bit r lit in row r), column 1 is blank. Text drawn
// with it can be read back from the pixels, so positions and strings are
// checked together.
constexpr int32_t kCodeGlyphWidth = 2;
constexpr uint32_t kCodeInk = 0xFFFFFFFFu;
inline GfxImage* makeCodeFont(uint32_t ink = kCodeInk) {
  return makeFontImage(32, std::vector<uint8_t>(95, kCodeGlyphWidth), 8, [ink](int32_t code, int32_t c, int32_t r) {
    return c == 0 && (code >> r) & 1 ? ink : kKeyColour;
  });
}

// Reads n code-font cells starting at (x, y); a cell with no ink reads '_'.
inline std::string readCodeText(const GfxImage& image, int32_t x, int32_t y, int32_t n, uint32_t background) {
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t cx = x + i * kCodeGlyphWidth;
    int code = 0;
    for (int32_t r = 0; r < 8; ++r)
      if (rgb(pixelAt(image, cx, y + r)) != rgb(background)) code |= 1 << r;
    out += code == 0 ? '_' : static_cast<char>(code);
  }
  return out;
}

// The text at (x, y) with one blank cell on each side, so a shifted or longer
// string fails too.
inline std::string readFramedText(const GfxImage& image, int32_t x, int32_t y, size_t length, uint32_t background) {
  return readCodeText(image, x - kCodeGlyphWidth, y, static_cast<int32_t>(length) + 2, background);
}
inline std::string framed(const std::string& text) { return "_" + text + "_"; }

// Clears the open window's surface, runs draw on it and returns a copy of the
// surface before the frame is presented; an empty image when there is none.
inline GfxImage drawOnWindow(const std::function<void()>& draw) {
  gfxLock();
  gfxClear();
  draw();
  GfxImage window;
  GfxImageInfo info;
  if (gfxImageInfo(nullptr, &info) != 0) {
    window.width = info.width;
    window.height = info.height;
    window.pixels.assign(info.pixels, info.pixels + static_cast<size_t>(info.width) * info.height);
  }
  gfxUnlock(-1, -1);
  return window;
}

inline void fill(GfxImage* image, uint32_t colour) {
  for (uint32_t& p : image->pixels) p = colour;
}

}  // namespace testsupport
