// The frame as the page's canvas takes it: only the area asked for is
// converted, to R, G, B, A bytes with alpha 255, and the boxes the page
// copies cover every changed pixel, in few boxes that cover little more.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/web/canvas_frame.h"

namespace {

// A position and a size, whereas a GfxRect names its first and last pixel: the rectangle 10, 5,
// 19, 9 is the box 10, 5, 10, 5.
struct Box {
  int32_t x, y, width, height;
  bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::vector<Box> boxesOf(const CanvasFrame& frame) {
  std::vector<Box> boxes;
  for (int32_t i = 0; i < frame.boxCount; ++i) {
    // Boxes lie flat in the array, four numbers each, and only the first boxCount of them count.
    const int32_t* b = frame.boxes.data() + 4 * i;
    boxes.push_back({b[0], b[1], b[2], b[3]});
  }
  return boxes;
}

TEST(CanvasFrame, AnAreaBecomesCanvasBytesAndNothingElseIsTouched) {
  constexpr int32_t kWidth = 7, kHeight = 5;
  std::vector<uint32_t> frame(kWidth * kHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0x00102030u + static_cast<uint32_t>(i);  // alpha 0
  // This pixel lies inside the area and has four different bytes, so a swapped channel or a copied
  // alpha would show: the canvas must get A1, B2, C3, FF.
  frame[2 * kWidth + 3] = 0x80A1B2C3u;
  std::vector<uint32_t> canvas(frame.size(), 0xDEADBEEFu);
  const GfxRect area{1, 1, 5, 3, false};  // 5 wide: more than one step of four
  copyToCanvas(frame.data(), canvas.data(), kWidth, area);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t shown = canvas[y * kWidth + x];
      if (x < area.x1 || x > area.x2 || y < area.y1 || y > area.y2) {
        EXPECT_EQ(shown, 0xDEADBEEFu) << x << "," << y;
        continue;
      }
      const uint32_t p = frame[y * kWidth + x];
      uint8_t bytes[4];
      // Copied out as bytes because the canvas reads memory order; shifting the word would give an
      // answer that depends on the machine's byte order.
      std::memcpy(bytes, &shown, 4);
      EXPECT_EQ(bytes[0], (p >> 16) & 0xFF) << x << "," << y;  // red first
      EXPECT_EQ(bytes[1], (p >> 8) & 0xFF);
      EXPECT_EQ(bytes[2], p & 0xFF);
      EXPECT_EQ(bytes[3], 0xFF) << "the window has no alpha";
    }
  }
}

// The two reels share a box of 185 by 300, 55500 pixels for 51000 changed. The two rows of text
// would need 200 by 120, 24000 pixels for 8000, and stay apart.
TEST(CanvasFrame, AreasThatCostLittleExtraShareABox) {
  struct Case {
    const char* what;
    std::vector<GfxRect> areas;
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {"glyphs side by side", {{10, 5, 19, 9}, {20, 5, 24, 9}}, {{10, 5, 15, 5}}},
      {"the same area twice", {{10, 5, 19, 9}, {10, 5, 19, 9}}, {{10, 5, 10, 5}}},
      {"a dot that moved a pixel", {{40, 40, 42, 42}, {41, 40, 43, 42}}, {{40, 40, 4, 3}}},
      {"two reels and the gap between them", {{100, 50, 184, 349}, {200, 50, 284, 349}}, {{100, 50, 185, 300}}},
      {"two dots apart", {{0, 0, 2, 2}, {50, 50, 52, 52}}, {{0, 0, 3, 3}, {50, 50, 3, 3}}},
      {"two rows of text apart", {{0, 0, 199, 19}, {0, 100, 199, 119}}, {{0, 0, 200, 20}, {0, 100, 200, 20}}},
      {"a corner of each other", {{0, 0, 9, 9}, {9, 9, 18, 18}}, {{0, 0, 10, 10}, {9, 9, 10, 10}}},
  };
  for (const Case& c : cases) {
    CanvasFrame frame;
    for (const GfxRect& area : c.areas) addCanvasBox(frame, area);
    EXPECT_EQ(boxesOf(frame), c.boxes) << c.what;
  }
}

TEST(CanvasFrame, OneBoxTooManyBecomesTheBoxAroundAll) {
  CanvasFrame frame;
  // Dots of 2 by 2, 50 apart across and 30 down, sixteen to a row: too far apart to share, so each
  // takes a box of its own.
  for (int32_t i = 0; i < CanvasFrame::kMaxBoxes; ++i) {
    const int32_t x = (i % 16) * 50, y = (i / 16) * 30;
    addCanvasBox(frame, GfxRect{x, y, x + 1, y + 1, false});
  }
  ASSERT_EQ(frame.boxCount, CanvasFrame::kMaxBoxes);
  addCanvasBox(frame, GfxRect{790, 590, 799, 599, false});
  // The list collapses to a single box, from the first dot at 0, 0 to the last pixel of the new
  // area at 799, 599.
  EXPECT_EQ(boxesOf(frame), (std::vector<Box>{{0, 0, 800, 600}}));
}

}  // namespace
