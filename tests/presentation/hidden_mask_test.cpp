// The hidden mask's questions about a rectangle, against a canvas whose
// opaque pixels straddle a 64-pixel word boundary and a cover elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx.h"
#include "presentation/hidden_mask.h"
#include "support/image_support.h"

using testsupport::setPixel;

namespace {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 40;

struct MaskQuery {
  const char* name;
  GfxRect rect;
  bool hidden;        // maskHides
  bool canvasShows;   // canvasShowsIn
};

TEST(HiddenMask, AnswersForRectanglesAcrossWordsEdgesAndCovers) {
  // Opaque canvas pixels at x 60..70, y 10..19: across the first word's end.
  GfxImage* canvas = gfxCreateImage(kWidth, kHeight);
  for (uint32_t& pixel : canvas->pixels) pixel = kKeyColour;
  for (int32_t y = 10; y < 20; ++y)
    for (int32_t x = 60; x <= 70; ++x) setPixel(*canvas, x, y, 0xFF204060u);
  HiddenMask mask;
  const std::vector<GfxRect> covers = {GfxRect{150, 0, 220, 5, false}};  // runs off the right edge
  updateHiddenMask(mask, kWidth, kHeight, canvas, 0, kHeight - 1, covers);

  const MaskQuery queries[] = {
      {"inside the opaque block, across the word boundary", {62, 12, 66, 14, false}, true, true},
      {"the block's exact corners", {60, 10, 70, 19, false}, true, true},
      {"one column past the block's right", {62, 12, 71, 14, false}, false, true},
      {"one row above the block", {60, 9, 64, 12, false}, false, true},
      {"last pixel of the first word only", {63, 15, 63, 15, false}, true, true},
      {"first pixel of the second word only", {64, 15, 64, 15, false}, true, true},
      {"key colour beside the block", {71, 10, 80, 19, false}, false, false},
      {"under the cover, canvas all key", {160, 1, 170, 4, false}, true, false},
      {"the cover cut at the window's right edge", {195, 0, 230, 5, false}, true, false},
      {"below the cover", {160, 4, 170, 6, false}, false, false},
      {"wholly outside the window", {300, 10, 310, 12, false}, true, false},
      {"left of the window, reaching into the block", {-5, 12, 61, 12, false}, false, true},
  };
  for (const MaskQuery& q : queries) {
    EXPECT_EQ(maskHides(mask, q.rect), q.hidden) << q.name;
    EXPECT_EQ(canvasShowsIn(mask, q.rect), q.canvasShows) << q.name;
  }

  // A change to the canvas rows taken again moves the answers and the revision.
  const uint64_t before = mask.revision;
  for (int32_t x = 60; x <= 70; ++x) setPixel(*canvas, x, 15, kKeyColour);
  updateHiddenMask(mask, kWidth, kHeight, canvas, 15, 15, covers);
  EXPECT_NE(mask.revision, before);
  EXPECT_FALSE(maskHides(mask, GfxRect{62, 14, 66, 16, false}));
  EXPECT_FALSE(canvasShowsIn(mask, GfxRect{60, 15, 70, 15, false}));
  // Nothing taken again: the revision stays.
  const uint64_t still = mask.revision;
  updateHiddenMask(mask, kWidth, kHeight, canvas, 0, -1, covers);
  EXPECT_EQ(mask.revision, still);
  gfxDestroyImage(canvas);
}

// Every dot's square and a few wider rectangles, against the pixels one by
// one: on windows of a whole number of words and not, before and after a
// change to a few canvas rows, whose squares reach two rows above them.
TEST(HiddenMask, EverySquareAnswersAsItsPixelsDo) {
  for (const int32_t width : {128, 203}) {
    const int32_t height = 37;
    GfxImage* canvas = gfxCreateImage(width, height);
    uint32_t seed = 12345;
    const auto paint = [&](int32_t firstRow, int32_t lastRow) {
      for (int32_t y = firstRow; y <= lastRow; ++y)
        for (int32_t x = 0; x < width; ++x) {
          seed = seed * 1664525u + 1013904223u;
          setPixel(*canvas, x, y, seed >> 28 < 11 ? kKeyColour : 0xFF000000u | (seed >> 8));
        }
    };
    paint(0, height - 1);
    const std::vector<GfxRect> covers = {GfxRect{10, 3, 70, 9, false}, GfxRect{width - 5, 20, width + 9, 40, false}};
    const auto hiddenAt = [&](int32_t x, int32_t y) {
      if ((canvas->pixels[size_t(y) * width + x] & 0xFFFFFFu) != (kKeyColour & 0xFFFFFFu)) return true;
      for (const GfxRect& c : covers)
        if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) return true;
      return false;
    };
    const auto check = [&](const HiddenMask& mask, const char* when) {
      for (int32_t y = -3; y < height + 2; ++y)
        for (int32_t x = -3; x < width + 2; ++x)
          for (const GfxRect rect : {GfxRect{x, y, x + 2, y + 2, false}, GfxRect{x, y, x + 66, y + 1, false}}) {
            bool hidden = true, shows = false;
            for (int32_t py = std::max(rect.y1, 0); py <= std::min(rect.y2, height - 1); ++py)
              for (int32_t px = std::max(rect.x1, 0); px <= std::min(rect.x2, width - 1); ++px) {
                hidden = hidden && hiddenAt(px, py);
                shows = shows || (canvas->pixels[size_t(py) * width + px] & 0xFFFFFFu) != (kKeyColour & 0xFFFFFFu);
              }
            ASSERT_EQ(maskHides(mask, rect), hidden) << when << ", width " << width << " at " << x << ", " << y;
            ASSERT_EQ(canvasShowsIn(mask, rect), shows) << when << ", width " << width << " at " << x << ", " << y;
          }
    };
    HiddenMask mask;
    updateHiddenMask(mask, width, height, canvas, 0, height - 1, covers);
    check(mask, "first taken");
    paint(15, 17);
    updateHiddenMask(mask, width, height, canvas, 15, 17, covers);
    check(mask, "rows 15 to 17 taken again");
    gfxDestroyImage(canvas);
  }
}

}  // namespace
