// Where the scene's parts lie on the window, from the machine's layout: the
// reel windows, the bet lights' bands and the centre band. Internal to the
// scene composition.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/machine_layout.h"
#include "platform/gfx.h"

// An area of the layout as a window rectangle (inclusive corners).
GfxRect windowRect(const PixelRect& area);
// The window of reel reel.
GfxRect reelRect(int32_t reel);
// The four bands of a thick frame at least 8 pixels wide and high, which its
// seven nested outlines cover exactly.
std::array<GfxRect, 4> thickFrameBands(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The bands of bet light reel.
std::array<GfxRect, 4> betLightBands(int32_t reel);
// The centre band's outline as its four sides.
std::array<GfxRect, 4> centreBandSides();
// Everything the bet lights paint, which covers whatever lay there before.
std::vector<GfxRect> betLightsCover();
// The parts of a reel window the bet lights leave: all that shows of the reel
// under the lights.
const std::vector<GfxRect>& reelShownParts(int32_t reel);
// Inline: a frame asks these of every rectangle drawn over, layer by layer.
// The part a and b share, in out; false when they do not meet.
inline bool intersect(const GfxRect& a, const GfxRect& b, GfxRect& out) {
  out = GfxRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2), false};
  return out.x1 <= out.x2 && out.y1 <= out.y2;
}
// True when a and b share a pixel.
inline bool meet(const GfxRect& a, const GfxRect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
// True when every pixel of inner lies in outer.
inline bool inside(const GfxRect& inner, const GfxRect& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}
// The smallest rectangle holding all of rects; an empty one (x1 > x2) for none.
GfxRect boundsOf(const std::vector<GfxRect>& rects);
