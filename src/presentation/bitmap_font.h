// Bitmap fonts: a glyph sheet plus a descriptor, turned into one font image
// whose first row holds the character range and glyph widths.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx.h"

struct BitmapFont {
  GfxImage* image = nullptr;  // owned; nullptr when loading failed
};

// Builds a font from its folder name: loadFontImage(name + "\font.bmp").
BitmapFont loadBitmapFont(const std::string& name);
// Reads the sheet at path and its descriptor beside it; nullptr on failure.
GfxImage* loadFontImage(const std::string& path);
// Frees the font's image, if any.
void releaseFont(BitmapFont& font);
// Turns every non-key glyph pixel into colour (alpha 255); header untouched.
void recolourFont(BitmapFont& font, uint32_t colour);
// Draws text with its first glyph's top-left at (x, y), keyed.
void drawFontText(const BitmapFont& font, GfxImage* target, int32_t x, int32_t y, const std::string& text);
