// Which window pixels the rest of a frame will cover once the dots are drawn:
// the machine canvas wherever it is not key colour, and the covers of the
// layers after the dots (what each paints whole). A dot hidden there is left
// out. Internal to the scene composition.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx.h"

// One bit a pixel, row by row; kept from frame to frame and taken again only
// where the canvas or the covers change.
struct HiddenMask {
  int32_t width = 0;
  int32_t height = 0;
  int32_t words = 0;  // per row
  std::vector<uint64_t> canvasBits;
  std::vector<GfxRect> covers;
  std::vector<uint64_t> bits;  // canvasBits and the covers
  // Bit (x, y): the 3 x 3 square from (x, y) is hidden / has canvas pixels,
  // so a dot's question reads one word, not one a row.
  std::vector<uint64_t> squareHidden;
  std::vector<uint64_t> squareCanvas;
  uint64_t revision = 0;  // goes up whenever bits are taken again
};

// Brings mask to a width x height window over which the canvas lies at (0, 0)
// with rows firstRow..lastRow changed (all of them for a mask of another
// size), and to covers.
void updateHiddenMask(HiddenMask& mask, int32_t width, int32_t height, const GfxImage* canvas, int32_t firstRow,
                      int32_t lastRow, const std::vector<GfxRect>& covers);
// True when every pixel of rect on the window is hidden (outside it nothing shows).
bool maskHides(const HiddenMask& mask, const GfxRect& rect);
// True when the canvas has a pixel other than key colour in rect on the window.
bool canvasShowsIn(const HiddenMask& mask, const GfxRect& rect);
