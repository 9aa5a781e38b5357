// Bitmap fonts: a glyph sheet plus a descriptor, turned into one font image
// whose first row holds the character range and glyph widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "platform/gfx.h"

struct BitmapFont {
  GfxImage* image = nullptr;  // owned; nullptr when loading failed
};

// Largest sheet a descriptor may ask for: 256 glyphs of 255 columns side by
// side, at most 1024 rows, at most 4 Mi pixels in all. Larger gives no image.
constexpr int32_t kMaxFontSheetWidth = 256 * 255;
constexpr int32_t kMaxFontGlyphHeight = 1024;
constexpr int64_t kMaxFontSheetPixels = int64_t{1} << 22;
// Largest descriptor read: 256 glyph lines of seven numbers take a few KB.
constexpr uint64_t kMaxDescriptorBytes = 1ull << 20;

// A font folder holds its glyph sheet and, under the sheet's name with
// ".descriptor" for ".bmp", the descriptor.
constexpr const char* kFontSheetFile = "font.bmp";
constexpr const char* kFontDescriptorFile = "font.descriptor";

// Builds a font from its folder name: loadFontImage(name + "\\" + kFontSheetFile).
BitmapFont loadBitmapFont(const std::string& name);
// Reads the sheet at path and its descriptor beside it; nullptr on failure.
GfxImage* loadFontImage(const std::string& path);
// The same from a descriptor's text and a sheet's BMP bytes held in memory.
GfxImage* loadFontImageFromMemory(std::string_view descriptor, const uint8_t* sheet, size_t sheetSize);
// Frees the font's image, if any.
void releaseFont(BitmapFont& font);
// Turns every non-key glyph pixel into colour (alpha 255); header untouched.
void recolourFont(BitmapFont& font, uint32_t colour);
// Draws text with its first glyph's top-left at (x, y), keyed.
void drawFontText(const BitmapFont& font, GfxImage* target, int32_t x, int32_t y, const std::string& text);

// Reads the next value of a descriptor; 0 for an empty value and past the end.
int32_t readDescriptorValue(std::istream& in);
// Byte k of an image's header row (little-endian bytes of row 0's pixels).
uint8_t fontHeaderByte(const GfxImage& image, int32_t k);
