// Font loading from a descriptor and a glyph sheet, then drawing and
// recolouring with whatever font came out.
//
// Input: two bytes (little-endian) giving the descriptor's length, the
// descriptor, then the sheet file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/bitmap_font.h"

namespace {

GfxImage* panel = nullptr;  // the HUD panel's size
GfxImage* tiny = nullptr;   // smaller than any glyph
std::string everyByte;

void destroyImages() {
  gfxDestroyImage(panel);
  gfxDestroyImage(tiny);
}

void drawAll(const BitmapFont& font) {
  drawFontText(font, panel, 20, 7, "Coins 000010");
  drawFontText(font, panel, -7, -5, everyByte);
  drawFontText(font, panel, 300, 50, everyByte);
  drawFontText(font, tiny, 0, 0, everyByte);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  panel = gfxCreateImage(318, 56);
  tiny = gfxCreateImage(3, 2);
  for (int c = 1; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
  std::atexit(destroyImages);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t descriptorBytes = size >= 2 ? data[0] | (data[1] << 8) : 0;
  const size_t header = size >= 2 ? 2 : size;
  if (descriptorBytes > size - header) descriptorBytes = size - header;
  const std::string_view descriptor(reinterpret_cast<const char*>(data + header), descriptorBytes);
  BitmapFont font;
  font.image = loadFontImageFromMemory(descriptor, data + header + descriptorBytes, size - header - descriptorBytes);
  drawAll(font);
  recolourFont(font, 0xFFFF00);
  drawAll(font);
  releaseFont(font);
  if (font.image != nullptr) std::abort();
  return 0;
}
