// Font loading from a descriptor and a glyph sheet, then drawing and
// recolouring with whatever font came out.
//
// Input: two bytes (little-endian) giving the descriptor's length, the
// descriptor, then the sheet file.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "presentation/bitmap_font.h"

namespace {

GfxImage* panel = nullptr;  // the HUD panel's size
GfxImage* tiny = nullptr;   // smaller than any glyph
std::string everyByte;

void removeScratch() {
  gfxDestroyImage(panel);
  gfxDestroyImage(tiny);
  fuzzRemoveScratch({"FONT/font.descriptor", "FONT/font.bmp", "FONT"});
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
  mkdir((fuzzScratchDir() + "/FONT").c_str(), 0700);
  std::atexit(removeScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t descriptorBytes = size >= 2 ? data[0] | (data[1] << 8) : 0;
  const size_t header = size >= 2 ? 2 : size;
  if (descriptorBytes > size - header) descriptorBytes = size - header;
  const std::string folder = fuzzScratchDir() + "/FONT";
  fuzzWriteFile(folder + "/font.descriptor", data + header, descriptorBytes);
  fuzzWriteFile(folder + "/font.bmp", data + header + descriptorBytes, size - header - descriptorBytes);

  // The game's own way in: folder name, backslash, sheet name.
  BitmapFont font = loadBitmapFont(folder);
  drawAll(font);
  recolourFont(font, 0xFFFF00);
  drawAll(font);
  releaseFont(font);
  if (font.image != nullptr) std::abort();
  return 0;
}
