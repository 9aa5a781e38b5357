/*
 * Computes rectangles with inclusive corners, so a width or height loses one when it becomes a
 * right or bottom edge. The light bands of all reels and the centre band's sides are gathered into
 * one cover, which is then cut out of each reel window to find what stays visible. That result
 * follows from constants alone, so it is worked out once and shared.
 */
#include "presentation/scene_areas.h"

#include <algorithm>

#include "game/game_state.h"

GfxRect windowRect(const PixelRect& area) {
  return GfxRect{area.x, area.y, area.x + area.width - 1, area.y + area.height - 1, false};
}

GfxRect reelRect(int32_t reel) {
  const int32_t x = kReelLeft + kReelStep * reel;
  return GfxRect{x, kReelTop, x + kReelWidth - 1, kReelTop + kReelHeight - 1, false};
}

// The top and bottom bands take the corners and the sides fit between them, so no pixel lies in
// two bands. A frame from 10 to 30 each way has a top band of rows 7 to 13 and sides of rows 14 to
// 26.
std::array<GfxRect, 4> thickFrameBands(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {GfxRect{x1 - 3, y1 - 3, x2 + 3, y1 + 3, false}, GfxRect{x1 - 3, y2 - 3, x2 + 3, y2 + 3, false},
          GfxRect{x1 - 3, y1 + 4, x1 + 3, y2 - 4, false}, GfxRect{x2 - 3, y1 + 4, x2 + 3, y2 - 4, false}};
}

std::array<GfxRect, 4> betLightBands(int32_t reel) {
  return thickFrameBands(kBetLightLeft + kReelStep * reel, kBetLightTop, kBetLightRight + kReelStep * reel,
                         kBetLightBottom);
}
// At a difference of 8 the side bands are one row high, as y1 + 4 equals y2 - 4; with less their
// corners would cross.
static_assert(kBetLightRight - kBetLightLeft >= 8 && kBetLightBottom - kBetLightTop >= 8, "bet lights are bands");

std::array<GfxRect, 4> centreBandSides() {
  return {GfxRect{kCentreBandLeft, kCentreBandTop, kCentreBandRight, kCentreBandTop, false},
          GfxRect{kCentreBandLeft, kCentreBandBottom, kCentreBandRight, kCentreBandBottom, false},
          GfxRect{kCentreBandLeft, kCentreBandTop, kCentreBandLeft, kCentreBandBottom, false},
          GfxRect{kCentreBandRight, kCentreBandTop, kCentreBandRight, kCentreBandBottom, false}};
}

std::vector<GfxRect> betLightsCover() {
  std::vector<GfxRect> cover;
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    for (const GfxRect& band : betLightBands(reel)) cover.push_back(band);
  for (const GfxRect& side : centreBandSides()) cover.push_back(side);
  return cover;
}

namespace {

// Appends to out the parts of rect that cut leaves.
void appendOutside(const GfxRect& rect, const GfxRect& cut, std::vector<GfxRect>& out) {
  GfxRect common;
  if (!intersect(rect, cut, common)) {
    out.push_back(rect);
    return;
  }
  // Full-width strips above and below come first, then side pieces limited to the shared rows, so
  // the pieces never overlap. Cutting 3..5 from a 0..9 square leaves 30 + 40 + 9 + 12 = 91 pixels,
  // which is 100 less the 9 cut.
  if (rect.y1 < common.y1) out.push_back(GfxRect{rect.x1, rect.y1, rect.x2, common.y1 - 1, false});
  if (rect.y2 > common.y2) out.push_back(GfxRect{rect.x1, common.y2 + 1, rect.x2, rect.y2, false});
  if (rect.x1 < common.x1) out.push_back(GfxRect{rect.x1, common.y1, common.x1 - 1, common.y2, false});
  if (rect.x2 > common.x2) out.push_back(GfxRect{common.x2 + 1, common.y1, rect.x2, common.y2, false});
}

}  // namespace

// The reference stays valid for the whole run. reel is not checked and must be from 0 to
// kReelCount - 1.
const std::vector<GfxRect>& reelShownParts(int32_t reel) {
  static const std::array<std::vector<GfxRect>, kReelCount> parts = [] {
    std::array<std::vector<GfxRect>, kReelCount> all;
    const std::vector<GfxRect> lights = betLightsCover();
    for (int32_t r = 0; r < kReelCount; ++r) {
      std::vector<GfxRect> left{reelRect(r)};
      for (const GfxRect& cut : lights) {
        std::vector<GfxRect> next;
        for (const GfxRect& part : left) appendOutside(part, cut, next);
        left.swap(next);
      }
      all[static_cast<size_t>(r)] = left;
    }
    return all;
  }();
  return parts[static_cast<size_t>(reel)];
}

GfxRect boundsOf(const std::vector<GfxRect>& rects) {
  if (rects.empty()) return GfxRect{0, 0, -1, -1, false};
  GfxRect bounds = rects.front();
  for (const GfxRect& r : rects)
    bounds = GfxRect{std::min(bounds.x1, r.x1), std::min(bounds.y1, r.y1), std::max(bounds.x2, r.x2),
                     std::max(bounds.y2, r.y2), false};
  return bounds;
}
