#include "platform/bitmap_font.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

namespace {

bool endsValue(int ch) { return ch == ',' || ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

void setHeaderByte(GfxImage& image, int32_t k, int32_t value) {
  uint32_t& word = image.pixels[static_cast<size_t>(k) / 4];
  const int shift = (k % 4) * 8;
  word = (word & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
}

bool hasBmpEnding(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& ch : ending) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return ending == ".BMP";
}

// A descriptor is data: it decides the size of what we allocate and how much
// of the header row we write, so anything that would not fit is refused.
bool descriptorFits(int32_t sheetWidth, int32_t glyphHeight, int32_t firstChar, int32_t lastChar) {
  if (sheetWidth < 1 || sheetWidth > kMaxFontSheetWidth) return false;
  if (glyphHeight < 1 || glyphHeight > kMaxFontGlyphHeight) return false;
  if (int64_t{sheetWidth} * (glyphHeight + 1) > kMaxFontSheetPixels) return false;
  // Codes are single bytes; a code the header cannot hold is not a font.
  if (firstChar < 0 || firstChar > 255 || lastChar < 0 || lastChar > 255) return false;
  const int32_t glyphCount = lastChar >= firstChar ? lastChar - firstChar + 1 : 0;
  return 3 + glyphCount <= 4 * sheetWidth;
}

}  // namespace

// Optional sign, then digits; the first other character ends the number and
// the rest of the value is skipped, so "12.7" reads 12, "1e3" reads 1 and
// "abc" reads 0. Numbers beyond 32 bits saturate.
int32_t readDescriptorValue(std::istream& in) {
  int ch = in.get();
  while (ch == ' ' || ch == '\t') ch = in.get();
  bool negative = false;
  if (ch == '+' || ch == '-') {
    negative = ch == '-';
    ch = in.get();
  }
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (ch >= '0' && ch <= '9') {
    magnitude = std::min(magnitude * 10 + (ch - '0'), kLimit);
    ch = in.get();
  }
  while (ch != std::char_traits<char>::eof() && !endsValue(ch)) ch = in.get();
  if (ch == '\r' && in.peek() == '\n') in.get();
  const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
  return static_cast<int32_t>(value);
}

uint8_t fontHeaderByte(const GfxImage& image, int32_t k) {
  return static_cast<uint8_t>(image.pixels[static_cast<size_t>(k) / 4] >> ((k % 4) * 8));
}

BitmapFont loadBitmapFont(const std::string& name) {
  BitmapFont font;
  font.image = loadFontImage(name + "\\" + kFontSheetFile);
  return font;
}

// Running out of memory on the way gives no image, like any other failure.
GfxImage* loadFontImage(const std::string& path) try {
  if (!hasBmpEnding(path)) return nullptr;
  const std::string stem = path.substr(0, path.size() - 4);
  // A missing descriptor reads as empty text, which formatTag rejects; a
  // missing sheet leaves the glyphs key colour.
  std::vector<uint8_t> descriptor;
  std::vector<uint8_t> sheet;
  readFileBytes(stem + ".descriptor", kMaxDescriptorBytes, descriptor);
  readFileBytes(stem + ".bmp", kMaxDataFileBytes, sheet);
  const std::string_view text(reinterpret_cast<const char*>(descriptor.data()), descriptor.size());
  return loadFontImageFromMemory(text, sheet.data(), sheet.size());
} catch (const std::bad_alloc&) {
  return nullptr;
}

GfxImage* loadFontImageFromMemory(std::string_view descriptorText, const uint8_t* sheetBytes, size_t sheetSize) try {
  std::istringstream descriptor{std::string(descriptorText)};
  const int32_t sheetWidth = readDescriptorValue(descriptor);
  const int32_t glyphHeight = readDescriptorValue(descriptor);
  const int32_t formatTag = readDescriptorValue(descriptor);
  readDescriptorValue(descriptor);
  const int32_t firstChar = readDescriptorValue(descriptor);
  const int32_t lastChar = readDescriptorValue(descriptor);
  if (formatTag != 1) return nullptr;
  if (!descriptorFits(sheetWidth, glyphHeight, firstChar, lastChar)) return nullptr;

  GfxImage* image = gfxCreateImage(sheetWidth, glyphHeight + 1);
  GfxImage* sheet = gfxCreateImage(sheetWidth, glyphHeight);
  if (!image || !sheet) {
    gfxDestroyImage(image);
    gfxDestroyImage(sheet);
    return nullptr;
  }
  gfxLoadBmpFromMemory(sheetBytes, sheetSize, sheet);

  setHeaderByte(*image, 0, 0);
  setHeaderByte(*image, 1, firstChar);
  setHeaderByte(*image, 2, lastChar);
  for (int32_t code = firstChar; code <= lastChar; ++code) {
    int32_t record[7];
    for (int32_t& value : record) value = readDescriptorValue(descriptor);
    setHeaderByte(*image, 3 + (code - firstChar), record[2]);
  }
  gfxBlit(image, 0.0f, 1.0f, sheet, nullptr, GfxBlitMode::Opaque);
  gfxDestroyImage(sheet);
  return image;
} catch (const std::bad_alloc&) {
  return nullptr;  // before the images exist: nothing else can throw once they do
}

void releaseFont(BitmapFont& font) {
  gfxDestroyImage(font.image);
  font.image = nullptr;
}

// Four pixels at a time in a portable vector type: this runs every frame.
using PixelQuad = uint32_t __attribute__((vector_size(16)));

void recolourFont(BitmapFont& font, uint32_t colour) {
  if (!font.image) return;
  GfxImage& image = *font.image;
  const uint32_t solid = (colour & 0x00FFFFFFu) | 0xFF000000u;
  const size_t begin = static_cast<size_t>(std::max(image.width, 0));
  const size_t end = std::min(image.pixels.size(), begin * static_cast<size_t>(std::max(image.height, 0)));
  uint32_t* pixels = image.pixels.data();
  const PixelQuad solidQuad = {solid, solid, solid, solid};
  const PixelQuad opaqueKey = {0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu};
  const PixelQuad clearKey = {0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu};
  size_t i = begin;
  for (; i + 4 <= end; i += 4) {
    PixelQuad quad;
    std::memcpy(&quad, pixels + i, sizeof quad);
    const PixelQuad keep = reinterpret_cast<PixelQuad>((quad == opaqueKey) | (quad == clearKey));
    quad = (quad & keep) | (solidQuad & ~keep);
    std::memcpy(pixels + i, &quad, sizeof quad);
  }
  for (; i < end; ++i) {
    const uint32_t pixel = pixels[i];
    if (pixel != 0xFFFF00FFu && pixel != 0x00FF00FFu) pixels[i] = solid;
  }
}

void drawFontText(const BitmapFont& font, GfxImage* target, int32_t x, int32_t y, const std::string& text) {
  gfxDrawText(target, static_cast<float>(x), static_cast<float>(y), text, font.image);
}
