// The frame in a window of another size: whole scales, black bars, and the
// mouse read back in frame pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/frame_scale.h"

namespace {

TEST(FitFrame, LargestWholeScaleCentredElseShrunkToFit) {
  struct Case {
    int32_t windowWidth, windowHeight;
    FrameView expected;  // x, y, width, height, scale
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600, 1}},
      {1000, 700, {100, 50, 800, 600, 1}},       // not yet room for 2x
      {1600, 1200, {0, 0, 1600, 1200, 2}},
      {1700, 1300, {50, 50, 1600, 1200, 2}},
      {2560, 1440, {480, 120, 1600, 1200, 2}},   // height decides
      {3840, 2160, {720, 180, 2400, 1800, 3}},   // 4K
      {2400, 1799, {400, 299, 1600, 1200, 2}},   // one row short of 3x
      {600, 450, {0, 0, 600, 450, 0}},           // below 1x: shrunk, proportions kept
      {400, 600, {0, 150, 400, 300, 0}},
      {800, 300, {200, 0, 400, 300, 0}},
  };
  for (const Case& c : cases) {
    const FrameView v = fitFrame(800, 600, c.windowWidth, c.windowHeight);
    EXPECT_EQ(v.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(v.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(v.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(v.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(v.scale, c.expected.scale) << c.windowWidth << "x" << c.windowHeight;
  }
}

TEST(WindowToFrame, PointsMapBackAndBarsAreOutside) {
  struct Case {
    int32_t windowWidth, windowHeight, x, y;
    bool inside;
    int32_t frameX, frameY;
  };
  const Case cases[] = {
      {1700, 1300, 50, 50, true, 0, 0},
      {1700, 1300, 51, 51, true, 0, 0},          // the same frame pixel, blown up
      {1700, 1300, 52, 50, true, 1, 0},
      {1700, 1300, 50 + 2 * 170, 50 + 2 * 440, true, 170, 440},
      {1700, 1300, 1649, 1249, true, 799, 599},
      {1700, 1300, 49, 60, false, 0, 0},         // left bar
      {1700, 1300, 1650, 60, false, 0, 0},       // right bar
      {1700, 1300, 60, 1250, false, 0, 0},       // bottom bar
      {600, 450, 0, 0, true, 0, 0},
      {600, 450, 599, 449, true, 798, 598},
      {600, 450, 127, 330, true, 169, 440},
      {800, 600, 800, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    const FrameView view = fitFrame(800, 600, c.windowWidth, c.windowHeight);
    int32_t fx = -5, fy = -5;
    const bool inside = windowToFrame(view, 800, 600, c.x, c.y, fx, fy);
    EXPECT_EQ(inside, c.inside) << c.windowWidth << "x" << c.windowHeight << " at " << c.x << "," << c.y;
    if (inside && c.inside) {
      EXPECT_EQ(fx, c.frameX) << c.x << "," << c.y;
      EXPECT_EQ(fy, c.frameY) << c.x << "," << c.y;
    }
  }
}

TEST(DrawScaledFrame, EveryPixelBecomesABlockInBlack) {
  // A 3 x 2 frame of distinct pixels, 3x in an 11 x 8 window with a padded pitch.
  const std::vector<uint32_t> frame = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006};
  const int32_t width = 11, height = 8, pitchPixels = 13;
  const FrameView view = fitFrame(3, 2, width, height);
  ASSERT_EQ(view.scale, 3);
  ASSERT_EQ(view.x, 1);
  ASSERT_EQ(view.y, 1);
  std::vector<uint32_t> window(size_t(pitchPixels) * height, 0x12345678u);
  drawScaledFrame(frame.data(), 3, 2, view, window.data(), width, height, pitchPixels * 4);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < pitchPixels; ++x) {
      const uint32_t got = window[size_t(y) * pitchPixels + x];
      if (x >= width) {
        EXPECT_EQ(got, 0x12345678u) << "padding past the row at " << x << "," << y;
        continue;
      }
      int32_t fx = 0, fy = 0;
      const bool inside = windowToFrame(view, 3, 2, x, y, fx, fy);
      EXPECT_EQ(got, inside ? frame[size_t(fy) * 3 + fx] : 0xFF000000u) << x << "," << y;
    }
  }
}

}  // namespace
