/*
 * Draws a range of characters side by side into one sheet and writes the text that tells where
 * each one lies. renderFontSheet goes over the characters three times: to measure them, to paint
 * them, and to list them. The widths from the first pass fix the columns for the other two, so all
 * three must visit the same codes in the same order.
 */
#include "font_sheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/machine_layout.h"

namespace {
// Edge pixels with less coverage than this stay transparent.
constexpr int kCoverageFloor = 72;

// Owns a FreeType library and one face for the length of a render. The face is freed before the
// library it belongs to, and the object must not be copied, since both copies would free the same
// handles.
struct FtFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FtFace(const char* path, int pixelSize) {
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path, 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
      std::fprintf(stderr, "cannot load font %s\n", path);
      std::exit(1);
    }
  }
  ~FtFace() {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
};

// Blends each 8-bit channel on its own: t255 of 0 gives a, 255 gives b. Adding 127 rounds to
// nearest; 100 and 200 at 51 give 30727 / 255, which is 120.
uint32_t mix(uint32_t a, uint32_t b, int t255) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>((ca * (255 - t255) + cb * t255 + 127) / 255) << shift;
  }
  return out;
}

// Unhinted outlines keep the letter shapes; monochrome glyphs come from a
// coverage threshold, which gives cleaner strokes than the mono rasteriser.
FT_Int32 loadFlags() { return FT_LOAD_RENDER | FT_LOAD_NO_HINTING; }

int coverageAt(const FT_Bitmap& bm, int x, int y) {
  // Rows are pitch bytes apart, which need not equal the width; each pixel is one byte of
  // coverage.
  return bm.buffer[static_cast<ptrdiff_t>(y) * bm.pitch + x];
}
}  // namespace

FontSpec hudFontSpec() {
  // The backdrop has no effect here, because monochrome glyphs are never blended.
  return {ArtFont::OcrBold, 14, true, 0xFFF6C0, 0xFFB000, 0x000000, 32, 126, 140};
}

FontSpec titleFontSpec() {
  // The final 0 is not consulted, as smooth glyphs use kCoverageFloor instead.
  return {ArtFont::SansBold, 26, false, 0xFFF2B0, 0xFFB820, kTickerBackground, 32, 126, 0};
}

FontSheet renderFontSheet(const FontSpec& spec) {
  FtFace ft(artFontPath(spec.font), spec.pixelSize);
  FontSheet out;
  // Vertical extent over every glyph, so nothing is cut at top or bottom.
  int top = 0, bottom = 0, total = 0;
  for (int c = spec.firstChar; c <= spec.lastChar; ++c) {
    FT_Load_Char(ft.face, c, loadFlags());
    FT_GlyphSlot g = ft.face->glyph;
    top = std::max(top, g->bitmap_top);
    // Heights are measured up from the baseline, so a glyph with top 20 and 26 rows reaches down
    // to -6.
    bottom = std::min(bottom, g->bitmap_top - static_cast<int>(g->bitmap.rows));
    // The advance is in 64ths of a pixel and 32 rounds it: 500 becomes 532 >> 6, which is 8.
    int w = static_cast<int>((g->advance.x + 32) >> 6);
    out.widths.push_back(std::max(1, w));
    total += out.widths.back();
  }
  // Leaves one clear row above and below: top 20 and bottom -6 give baseline 21 and height 28,
  // with glyphs in rows 1 to 26.
  out.baseline = top + 1;
  out.glyphHeight = top - bottom + 2;
  out.sheet = makeRaster(total, out.glyphHeight, kKeyRgb);
  int pen = 0;
  for (int c = spec.firstChar; c <= spec.lastChar; ++c) {
    const int width = out.widths[c - spec.firstChar];
    // The face has a single glyph slot that each load overwrites, so the glyph has to be rendered
    // again here.
    FT_Load_Char(ft.face, c, loadFlags());
    FT_GlyphSlot g = ft.face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
      int sy = out.baseline - g->bitmap_top + y;
      if (sy < 0 || sy >= out.glyphHeight) continue;
      // The gradient follows the sheet's row, not the glyph's own height, so letters match in
      // colour at the same level.
      uint32_t colour = mix(spec.topColour, spec.bottomColour, sy * 255 / std::max(1, out.glyphHeight - 1));
      for (int x = 0; x < static_cast<int>(bm.width); ++x) {
        int sx = g->bitmap_left + x;
        if (sx < 0 || sx >= width) continue;  // overhangs are clipped to the cell
        int cov = coverageAt(bm, x, y);
        if (cov < (spec.monochrome ? spec.monoThreshold : kCoverageFloor)) continue;
        // Smooth edges are mixed with the backdrop now because the sheet stores no alpha.
        uint32_t px = spec.monochrome ? colour : mix(spec.backdrop, colour, cov);
        out.sheet.pixels[static_cast<size_t>(sy) * total + pen + sx] = awayFromKey(px);
      }
    }
    pen += width;
  }
  char line[128];
  std::snprintf(line, sizeof line, "%d,%d,1,0,%d,%d\n", total, out.glyphHeight, spec.firstChar, spec.lastChar);
  out.descriptor = line;
  // Per glyph: code, start column, width, height, baseline, 0, 0.
  pen = 0;
  for (int c = spec.firstChar; c <= spec.lastChar; ++c) {
    int w = out.widths[c - spec.firstChar];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,0,0\n", c, pen, w, out.glyphHeight, out.baseline);
    out.descriptor += line;
    pen += w;
  }
  return out;
}
