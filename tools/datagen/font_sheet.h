// Bitmap font sheets and their descriptors, rendered with FreeType.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art_text.h"
#include "raster.h"

struct FontSpec {
  ArtFont font;
  int pixelSize;      // em size in pixels
  bool monochrome;    // hard-edged glyphs, for fonts recoloured to a silhouette
  uint32_t topColour;     // glyph colour at the top row, 0xRRGGBB
  uint32_t bottomColour;  // and at the bottom row, blended in between
  uint32_t backdrop;      // smooth edges blend towards this colour
  int firstChar;
  int lastChar;
  int monoThreshold;  // coverage (0..255) a monochrome glyph pixel needs
};

struct FontSheet {
  Raster sheet;             // glyphs side by side, key colour around them
  std::vector<int> widths;  // per code from firstChar
  int glyphHeight = 0;
  int baseline = 0;         // rows from the top to the baseline
  std::string descriptor;   // text of font.descriptor
};

// The HUD and win-amount font (folder OCRAEXT_14).
FontSpec hudFontSpec();
// The title and ticker font (folder Arial_22).
FontSpec titleFontSpec();

// Renders the sheet and descriptor for spec.
FontSheet renderFontSheet(const FontSpec& spec);
