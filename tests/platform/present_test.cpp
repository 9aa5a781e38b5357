// What reaches the display's buffer: the frame drawn between lock and unlock,
// whether it was drawn straight into that buffer (its layout is ours) or into
// our own and copied, also after the window changed size under it (then the
// frame shows scaled to fit, on black).
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/frame_scale.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

struct SizeCase {
  int32_t width;
  int32_t height;
};

uint32_t patternAt(int32_t x, int32_t y, int32_t frame) { return uint32_t(x * 3 + y * 1000 + frame * 77) & 0xFFFFFFu; }

// Draws a frame whose every pixel names its place and the frame, a row at a
// time through the drawing operations.
void drawPattern(int32_t frame) {
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; x += 100)
      gfxBox(nullptr, float(x), float(y), float(x + 99), float(y), patternAt(x, y, frame), GfxBoxStyle::Filled,
             false);
}

TEST(Present, TheDisplayShowsTheFrameAsDrawnAcrossSizeChanges) {
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  // Same size, larger (1x on black bars, then 2x), smaller, and back: drawn
  // in place or copied, in turn.
  const SizeCase sizes[] = {{800, 600}, {900, 700}, {800, 600}, {1700, 1300}, {640, 480}, {800, 600}};
  int32_t frame = 0;
  for (const SizeCase& size : sizes) {
    testResizeWindow(size.width, size.height);
    gfxLock();
    drawPattern(++frame);
    gfxUnlock(-1, -1);
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> shown = testDisplayedPixels(&width, &height);
    ASSERT_EQ(width, size.width);
    ASSERT_EQ(height, size.height);
    const FrameView view = fitFrame(800, 600, width, height);
    size_t wrong = 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        int32_t fx = 0, fy = 0;
        const bool inFrame = windowToFrame(view, 800, 600, x, y, fx, fy);
        const uint32_t got = shown[size_t(y) * width + x];
        if (!inFrame) {
          wrong += got != 0;  // the bars are black
        } else if (view.scale >= 1) {
          wrong += got != patternAt(fx - fx % 100, fy, frame);
        }
      }
    }
    EXPECT_EQ(wrong, 0u) << size.width << " x " << size.height;
    if (view.scale == 0) {
      // Shrunk smoothly: the frame's left column still starts each row.
      EXPECT_NE(shown[size_t(height / 2) * width + 1], 0u) << "nothing shown at " << size.width << " x " << size.height;
    }
    // The frame stays what was drawn for the next frame to build on.
    GfxImageInfo info;
    ASSERT_EQ(gfxImageInfo(nullptr, &info), 1);
    EXPECT_EQ(info.pixels[599 * 800 + 799] & 0xFFFFFFu, patternAt(700, 599, frame));
  }
  gfxCloseWindow();
}

// A size change undone before the next frame still leaves a display buffer
// that may hold nothing of the frame (SDL makes it again, zero-filled, often
// at the old address): the next frame starts a new epoch, and its damage is
// the whole window. Frames in between keep the epoch.
TEST(Present, ASizeChangeUndoneAtOnceStartsANewEpoch) {
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  const auto frameEpoch = [] {
    gfxLock();
    const int64_t epoch = gfxWindowEpoch();
    std::vector<GfxRect> damage;
    gfxTakeWindowDamage(damage);
    gfxBox(nullptr, 10.0f, 10.0f, 20.0f, 20.0f, 0x123456u, GfxBoxStyle::Filled, false);
    gfxUnlock(-1, -1);
    sleepMs(5);  // the events are read
    return std::make_pair(epoch, damage);
  };
  const auto [opened, first] = frameEpoch();
  const auto [kept, drawn] = frameEpoch();
  EXPECT_EQ(kept, opened);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].x2, 20);
  testResizeWindow(801, 600);
  testResizeWindow(800, 600);
  sleepMs(5);
  const auto [resized, whole] = frameEpoch();
  EXPECT_GT(resized, kept);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].x1, 0);
  EXPECT_EQ(whole[0].y1, 0);
  EXPECT_EQ(whole[0].x2, 799);
  EXPECT_EQ(whole[0].y2, 599);
  EXPECT_EQ(frameEpoch().first, resized);
  gfxCloseWindow();
}

// As large as fits, a frame that changes in a few places is scaled there
// only; the display must still show what a full rescale of it would, also
// when the window went to another size and back between two frames.
TEST(Present, AsLargeAsFitsTheDisplayShowsTheWholeRescaleOfEachFrame) {
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  gfxSetWholeScaleSteps(false);
  struct Step {
    const char* what;
    int32_t width, height;
    bool resizedAway;  // to 800 x 600 and back, with no frame between
    int32_t boxes;     // boxes drawn over the last frame; -1 the whole pattern
    bool sideBySide = false;  // the boxes in the same rows, close enough to be scaled as one
  };
  const Step steps[] = {
      {"1.8x, first frame", 1920, 1080, false, -1},
      {"1.8x, a few boxes", 1920, 1080, false, 3},
      {"1.8x, nothing changed", 1920, 1080, false, 0},
      {"1.8x, boxes side by side", 1920, 1080, false, 4, true},
      {"1.8x, away and back", 1920, 1080, true, 2},
      {"2.125x", 1700, 1300, false, 4},
      {"2x", 1600, 1200, false, 5},
  };
  int32_t frame = 0;
  for (const Step& step : steps) {
    if (step.resizedAway) testResizeWindow(800, 600);
    testResizeWindow(step.width, step.height);
    const int64_t presented = gfxPresentCount();
    gfxLock();
    if (step.boxes < 0) drawPattern(++frame);
    for (int32_t box = 0; box < step.boxes; ++box) {
      if (step.sideBySide) {
        const float x = float(301 + box * 40);
        gfxBox(nullptr, x, 250, x + 20, 270, 0x0000A0FFu + uint32_t(box), GfxBoxStyle::Filled, false);
        continue;
      }
      const float x = float(37 + box * 151), y = float(11 + box * 113);
      gfxBox(nullptr, x, y, x + 20 + box, y + 3 * box, 0x00FF8000u + uint32_t(box), GfxBoxStyle::Filled, false);
    }
    gfxUnlock(-1, -1);
    EXPECT_EQ(gfxPresentCount(), presented + 1) << step.what;
    GfxImageInfo info;
    ASSERT_EQ(gfxImageInfo(nullptr, &info), 1);
    const FrameView view = fitFrame(800, 600, step.width, step.height, FrameFit::AsLargeAsFits);
    std::vector<uint32_t> expected(size_t(step.width) * step.height);
    drawScaledFrame(info.pixels, 800, 600, view, expected.data(), step.width, step.height, step.width * 4);
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> shown = testDisplayedPixels(&width, &height);
    ASSERT_EQ(width, step.width);
    ASSERT_EQ(height, step.height);
    size_t wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != (expected[i] & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0u) << step.what;
  }
  gfxSetWholeScaleSteps(true);
  gfxCloseWindow();
}

// The scaled present's timing counts the frames that scaled only what
// changed and the window pixels they wrote; a whole rescale is not one.
TEST(Present, ScaledPresentTimingCountsWhatWasScaled) {
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  gfxSetWholeScaleSteps(false);
  testResizeWindow(1920, 1080);
  const FrameScaler scaler =
      makeFrameScaler(800, 600, fitFrame(800, 600, 1920, 1080, FrameFit::AsLargeAsFits), 1920, 1080);
  const auto present = [](int32_t boxes) {
    gfxLock();
    for (int32_t box = 0; box < boxes; ++box) {
      const float x = float(37 + box * 151);
      gfxBox(nullptr, x, 11, x + 20, 14, 0x00FF8000u + uint32_t(box), GfxBoxStyle::Filled, false);
    }
    gfxUnlock(-1, -1);
  };
  const auto pixelsOf = [&](int32_t boxes) {
    int64_t pixels = 0;
    for (int32_t box = 0; box < boxes; ++box) {
      const GfxRect area = windowAreaOf(scaler, GfxRect{37 + box * 151, 11, 57 + box * 151, 14});
      pixels += int64_t{area.x2 - area.x1 + 1} * (area.y2 - area.y1 + 1);
    }
    return pixels;
  };
  struct Counted {
    double seconds = -1.0;
    int64_t frames = -1;
    int64_t pixels = -1;
  };
  const auto counted = [] {
    Counted c;
    testScaledPresentTiming(&c.seconds, &c.frames, &c.pixels);
    return c;
  };
  // The whole window, once the size change has reached the surface.
  present(0);
  present(0);
  testStartScaledPresentTiming();
  EXPECT_EQ(counted().frames, 0);
  present(3);
  present(0);
  Counted c = counted();
  EXPECT_EQ(c.frames, 2);
  EXPECT_EQ(c.pixels, pixelsOf(3));
  EXPECT_GE(c.seconds, 0.0);
  // After a size change the window is rescaled whole: not counted.
  testResizeWindow(1600, 1200);
  present(2);
  present(2);
  EXPECT_EQ(counted().frames, 2);
  testStartScaledPresentTiming();
  c = counted();
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(c.pixels, 0);
  EXPECT_EQ(c.seconds, 0.0);
  testResizeWindow(800, 600);
  gfxSetWholeScaleSteps(true);
  gfxCloseWindow();
}

}  // namespace
