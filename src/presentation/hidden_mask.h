// Which window pixels the rest of a frame will cover, so what is drawn
// before them there can be left out. Internal to the scene composition.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "presentation/machine_canvas.h"

// The window pixels a frame's end leaves under the canvas or under the areas
// painted over, in blocks of 4 x 4 pixels, one bit a block set when the whole
// block is hidden; small enough to stay in the cache between frames, and
// rebuilt only when the canvas or the areas change.
struct HiddenMask {
  bool built = false;
  const GfxImage* canvas = nullptr;
  bool signShown = false;
  std::vector<GfxRect> over;
  int32_t blocksWide = 0;
  int32_t blocksHigh = 0;
  int32_t words = 0;  // per row of blocks
  std::vector<uint64_t> bits;
};

// Brings mask to what cover covers and over paints over.
void updateHiddenMask(HiddenMask& mask, const MachineCanvas& cover, const std::vector<GfxRect>& over);
// True when every pixel of rect is known to be hidden.
bool maskHides(const HiddenMask& mask, const GfxRect& rect);
