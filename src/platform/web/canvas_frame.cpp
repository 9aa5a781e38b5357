#include "platform/web/canvas_frame.h"

#include <algorithm>

void copyToCanvas(const uint32_t* frame, uint32_t* canvas, int32_t width, const GfxRect& area) {
  for (int32_t y = area.y1; y <= area.y2; ++y) {
    const uint32_t* from = frame + static_cast<size_t>(y) * width;
    uint32_t* to = canvas + static_cast<size_t>(y) * width;
    // Simple enough for the compiler to do four pixels at a time.
    for (int32_t x = area.x1; x <= area.x2; ++x) {
      const uint32_t p = from[x];
      to[x] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
  }
}

namespace {

int64_t boxArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return static_cast<int64_t>(x2 - x1 + 1) * (y2 - y1 + 1);
}

}  // namespace

void addCanvasBox(CanvasFrame& frame, const GfxRect& area) {
  int32_t* box = frame.boxes.data();
  // An area near or over one of the last few boxes grows that box when the
  // box around both covers little more than the two do: glyphs side by side,
  // a dot that moved a pixel, the same area drawn twice, the reels. Fewer,
  // larger boxes are quicker for the page to copy and put.
  constexpr int32_t kBoxesLookedAt = 4;
  constexpr int64_t kSparePixels = 64;
  for (int32_t i = frame.boxCount - 1; i >= 0 && i >= frame.boxCount - kBoxesLookedAt; --i) {
    int32_t* at = box + 4 * i;
    const int32_t x1 = std::min(area.x1, at[0]), y1 = std::min(area.y1, at[1]);
    const int32_t x2 = std::max(area.x2, at[0] + at[2] - 1), y2 = std::max(area.y2, at[1] + at[3] - 1);
    const int64_t both = boxArea(area.x1, area.y1, area.x2, area.y2) + static_cast<int64_t>(at[2]) * at[3];
    if (boxArea(x1, y1, x2, y2) > both + std::max(kSparePixels, both / 4)) continue;
    at[0] = x1;
    at[1] = y1;
    at[2] = x2 - x1 + 1;
    at[3] = y2 - y1 + 1;
    return;
  }
  if (frame.boxCount < CanvasFrame::kMaxBoxes) {
    int32_t* added = box + 4 * frame.boxCount++;
    added[0] = area.x1;
    added[1] = area.y1;
    added[2] = area.x2 - area.x1 + 1;
    added[3] = area.y2 - area.y1 + 1;
    return;
  }
  int32_t x1 = area.x1, y1 = area.y1, x2 = area.x2, y2 = area.y2;
  for (int32_t i = 0; i < frame.boxCount; ++i, box += 4) {
    x1 = std::min(x1, box[0]);
    y1 = std::min(y1, box[1]);
    x2 = std::max(x2, box[0] + box[2] - 1);
    y2 = std::max(y2, box[1] + box[3] - 1);
  }
  frame.boxCount = 1;
  frame.boxes[0] = x1;
  frame.boxes[1] = y1;
  frame.boxes[2] = x2 - x1 + 1;
  frame.boxes[3] = y2 - y1 + 1;
}
