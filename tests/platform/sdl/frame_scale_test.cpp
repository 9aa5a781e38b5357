// The frame in a window of another size: whole scales, black bars, and the
// mouse read back in frame pixels; as large as fits, sharp bilinear between
// whole scales, and a present that scales only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/sdl/frame_scale.h"
#include "platform/sdl/frame_scale_wide.h"

namespace {

// The scale is the smaller of the two whole quotients, and the space left over is halved, rounding
// down. For 2400 x 1799 the quotients are 3 and 2, so the view is 1600 x 1200 at x = 800 / 2 = 400
// and y = 599 / 2 = 299. Scale 0 marks a view that is no whole multiple, as when it is shrunk.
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

// At 2x with the view at 50,50, window column 52 gives (52 - 50) / 2 = 1, and column 1650 is the
// first one past the view. In the shrunk 600 x 450 view a point is multiplied by 4/3 and rounded
// down: 599 gives 798, so the last frame column is never reached.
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
    // Starts at a value no frame pixel can have, so a call that returns true without setting the
    // position is caught.
    int32_t fx = -5, fy = -5;
    const bool inside = windowToFrame(view, 800, 600, c.x, c.y, fx, fy);
    EXPECT_EQ(inside, c.inside) << c.windowWidth << "x" << c.windowHeight << " at " << c.x << "," << c.y;
    // The position means something only for a point inside; the zeros in the table's outside rows
    // are fillers. A wrong answer for inside has been reported already.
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
  // The scale is min(11 / 3, 8 / 2) = 3. The 9 x 6 view leaves 2 columns and 2 rows over, one on
  // each side.
  const FrameView view = fitFrame(3, 2, width, height);
  ASSERT_EQ(view.scale, 3);
  ASSERT_EQ(view.x, 1);
  ASSERT_EQ(view.y, 1);
  // The fill is neither the bars' black nor a frame pixel, so a window pixel left unwritten and a
  // write into the padding both show.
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
      // The expected picture comes from the mouse mapping, so this also holds drawing and mouse
      // input to the same idea of which frame pixel lies where.
      const bool inside = windowToFrame(view, 3, 2, x, y, fx, fy);
      EXPECT_EQ(got, inside ? frame[size_t(fy) * 3 + fx] : 0xFF000000u) << x << "," << y;
    }
  }
}

// ---- As large as fits ---------------------------------------------------------

TEST(FitFrame, AsLargeAsFitsKeepsTheShapeAndNamesWholeMultiples) {
  struct Case {
    int32_t windowWidth, windowHeight;
    FrameView expected;  // x, y, width, height, scale
  };
  const Case cases[] = {
      {1920, 1080, {240, 0, 1440, 1080, 0}},    // 1.8x, height decides
      {1700, 1300, {0, 12, 1700, 1275, 0}},     // width decides
      {2560, 1600, {213, 0, 2133, 1600, 0}},
      {1600, 1200, {0, 0, 1600, 1200, 2}},      // a whole multiple is one
      {1601, 1200, {0, 0, 1600, 1200, 2}},
      {2400, 1800, {0, 0, 2400, 1800, 3}},
      {3840, 2160, {480, 0, 2880, 2160, 0}},    // 3.6x
      {800, 600, {0, 0, 800, 600, 1}},
      {1000, 600, {100, 0, 800, 600, 1}},
      {1000, 601, {99, 0, 801, 601, 0}},        // barely above 1x
      {600, 450, {0, 0, 600, 450, 0}},          // below 1x as with whole steps
  };
  for (const Case& c : cases) {
    const FrameView v = fitFrame(800, 600, c.windowWidth, c.windowHeight, FrameFit::AsLargeAsFits);
    const std::string at = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    EXPECT_EQ(v.x, c.expected.x) << at;
    EXPECT_EQ(v.y, c.expected.y) << at;
    EXPECT_EQ(v.width, c.expected.width) << at;
    EXPECT_EQ(v.height, c.expected.height) << at;
    EXPECT_EQ(v.scale, c.expected.scale) << at;
  }
}

// Frames of random opaque colours: every seam between two pixels shows.
std::vector<uint32_t> randomFrame(int32_t width, int32_t height, uint32_t seed) {
  // The standard fixes the output of mt19937, so a seed gives the same frame on every run and a
  // failure can be repeated.
  std::mt19937 random(seed);
  std::vector<uint32_t> frame(size_t(width) * height);
  for (uint32_t& pixel : frame) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  return frame;
}

// Channel 0 is the lowest byte and 3 the highest: for 0xFF000001 they are 1 and 0xFF.
uint8_t channel(uint32_t pixel, int c) { return uint8_t(pixel >> (8 * c)); }

// Sharp bilinear done the long way: the frame blown up to the next whole
// multiple on each axis by repeating pixels, then each window pixel's
// centre sampled on it bilinearly in doubles.
struct Reference {
  double value[4] = {};
  bool blended = false;  // false: one frame pixel alone, which must come out exact
  uint32_t alone = 0;
};

// Takes x and y from the view's corner, not the window's, so callers subtract the bars first. It
// works in doubles and shares no code with the scaler, which lets it serve as an independent
// check.
Reference sharpBilinearAt(const std::vector<uint32_t>& frame, int32_t width, int32_t height, const FrameView& view,
                          int32_t x, int32_t y) {
  // Rounds the enlargement up to a whole factor: 1440 columns for 800 give (1440 + 799) / 800 = 2,
  // and 100 for 40 give 3.
  const int32_t kx = (view.width + width - 1) / width, ky = (view.height + height - 1) / height;
  const int32_t bigWidth = width * kx, bigHeight = height * ky;
  // Reads the enlarged frame without building it: dividing by the factor finds the frame pixel
  // that was repeated there. Clamping lets the neighbour past the last column or row repeat the
  // edge.
  auto big = [&](int32_t bx, int32_t by) {
    bx = std::clamp(bx, 0, bigWidth - 1);
    by = std::clamp(by, 0, bigHeight - 1);
    return frame[size_t(by / ky) * width + bx / kx];
  };
  // Maps pixel centres, hence the two halves. With 1440 columns for 800, column 1 lands at 1.5 *
  // 1600 / 1440 - 0.5 = 1.167: five sixths of enlarged column 1, which is frame pixel 0, and one
  // sixth of column 2, which is frame pixel 1. Column 0 lands at 0.056, between two copies of
  // pixel 0, and stays pure.
  const double u = std::max(0.0, (x + 0.5) * bigWidth / view.width - 0.5);
  const double v = std::max(0.0, (y + 0.5) * bigHeight / view.height - 0.5);
  const int32_t bx = int32_t(std::floor(u)), by = int32_t(std::floor(v));
  const double fx = u - bx, fy = v - by;
  const uint32_t corners[4] = {big(bx, by), big(bx + 1, by), big(bx, by + 1), big(bx + 1, by + 1)};
  const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  Reference out;
  out.alone = corners[0];
  for (int k = 0; k < 4; ++k) {
    // A corner counts only if it has weight and another colour. Inside a repeated block all
    // corners are equal, and the result must then be that pixel exactly, with no rounding allowed.
    if (weights[k] > 0 && corners[k] != corners[0]) out.blended = true;
    for (int c = 0; c < 4; ++c) out.value[c] += weights[k] * channel(corners[k], c);
  }
  return out;
}

// Rows padded by three pixels unless asked otherwise, so that no row starts
// on a line's boundary by chance.
struct Window {
  int32_t width, height, pitchPixels;
  std::vector<uint32_t> pixels;
  // The padding belongs to the buffer but not to the width, and is filled with a marker value so
  // that writes past a row can be found.
  Window(int32_t w, int32_t h, int32_t padding = 3)
      : width(w), height(h), pitchPixels(w + padding), pixels(size_t(w + padding) * h, 0x12345678u) {}
  uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * pitchPixels + x]; }
  // In bytes, as the drawing calls take it, while at() counts in pixels.
  int32_t pitch() const { return pitchPixels * 4; }
};

TEST(SharpBilinear, MatchesTheLongWayAndKeepsFramePixelsWhole) {
  struct Case {
    int32_t frameWidth, frameHeight, windowWidth, windowHeight;
  };
  // Each size must fall between whole scales, which is asserted below; a whole multiple would have
  // no seams to soften.
  const Case cases[] = {
      {800, 600, 1920, 1080},  // 1.8x full screen
      {40, 30, 72, 54},        // 1.8x with no bars
      {40, 30, 100, 80},       // 2.5x: blown up 3x first
      {40, 30, 51, 41},        // just above 1x
      {7, 5, 20, 9},           // odd sizes, wide bars
  };
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight) + " in " +
                           std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    const std::vector<uint32_t> frame = randomFrame(c.frameWidth, c.frameHeight, 7);
    const FrameView view = fitFrame(c.frameWidth, c.frameHeight, c.windowWidth, c.windowHeight, FrameFit::AsLargeAsFits);
    ASSERT_TRUE(betweenWholeScales(view, c.frameWidth, c.frameHeight)) << at;
    Window window(c.windowWidth, c.windowHeight);
    drawScaledFrame(frame.data(), c.frameWidth, c.frameHeight, view, window.pixels.data(), window.width,
                    window.height, window.pitch());
    // Two measures: wrong counts pixels that must match exactly, and worst is the largest channel
    // error among blended pixels, where rounding is allowed.
    int worst = 0;
    size_t wrong = 0, blended = 0;
    for (int32_t y = 0; y < window.height; ++y) {
      for (int32_t x = 0; x < window.pitchPixels; ++x) {
        const uint32_t got = window.pixels[size_t(y) * window.pitchPixels + x];
        if (x >= window.width) {
          wrong += got != 0x12345678u;  // past the row: untouched
          continue;
        }
        // The view's right and bottom ends are exclusive here: x + width is already the first
        // column of the bar.
        if (x < view.x || y < view.y || x >= view.x + view.width || y >= view.y + view.height) {
          wrong += got != 0xFF000000u;
          continue;
        }
        const Reference expected = sharpBilinearAt(frame, c.frameWidth, c.frameHeight, view, x - view.x, y - view.y);
        if (!expected.blended) {
          wrong += got != expected.alone;
          continue;
        }
        ++blended;
        for (int k = 0; k < 4; ++k)
          worst = std::max(worst, int(std::lround(std::abs(expected.value[k] - channel(got, k)))));
      }
    }
    EXPECT_EQ(wrong, 0u) << at << ": bars, padding or unblended pixels";
    // Weights in 256ths, rounded: within a level of the exact blend.
    EXPECT_LE(worst, 1) << at;
    EXPECT_GT(blended, 0u) << at << ": no seam was softened";
  }
}

// The samples keep one weight for each seam between two frame pixels: no
// enlargement blends a seam at two places.
TEST(SharpBilinear, EachSeamIsBlendedAtOnePlaceAtMost) {
  // A seam is softened when a sample falls strictly between two neighbouring columns of the
  // enlarged frame. The factor is rounded up, so samples lie at least one column apart and two
  // can't fall in the same gap. None may do so: with 7 pixels shown as 10, column 2 lands exactly
  // on 3.0 and takes one pixel alone.
  for (int32_t size : {800, 600, 7}) {
    for (int32_t shown = size + 1; shown <= 4 * size; shown += (size > 100 ? 7 : 1)) {
      // The view is built by hand with scale 0, so sizes that are whole multiples, such as 14 for
      // 7, go through the same sampling as the others.
      const AxisSamples axis = makeFrameScaler(size, size, FrameView{0, 0, shown, shown, 0}, shown, shown).columns;
      // Indexed by the source pixel: a weight other than zero mixes it with its neighbour, so the
      // source names the seam.
      std::vector<int32_t> blended(size_t(size), 0);
      for (size_t i = 0; i < axis.weight.size(); ++i)
        if (axis.weight[i] != 0) ++blended[size_t(axis.source[i])];
      EXPECT_LE(*std::max_element(blended.begin(), blended.end()), 1) << size << " shown " << shown;
    }
  }
}

TEST(SharpBilinear, AWholeMultipleIsNearestNeighbour) {
  const std::vector<uint32_t> frame = randomFrame(40, 30, 3);
  for (int32_t scale : {1, 2, 3, 4}) {
    for (int32_t bars : {0, 5}) {
      // The height is an exact multiple and decides the scale, so 5 extra columns only add bars: 2
      // on the left and 3 on the right.
      const int32_t width = 40 * scale + bars, height = 30 * scale;
      const FrameView fitted = fitFrame(40, 30, width, height, FrameFit::AsLargeAsFits);
      ASSERT_EQ(fitted.scale, scale);
      const FrameScaler scaler = makeFrameScaler(40, 30, fitted, width, height);
      EXPECT_TRUE(std::all_of(scaler.columns.weight.begin(), scaler.columns.weight.end(), [](uint16_t w) { return w == 0; }));
      EXPECT_TRUE(std::all_of(scaler.rows.weight.begin(), scaler.rows.weight.end(), [](uint16_t w) { return w == 0; }));
      // The sampled path, as a partial present takes it, over the whole view.
      Window window(width, height);
      drawScaledFrame(scaler, frame.data(), window.pixels.data(), window.pitch());
      // GfxRect includes its last column and row, hence the - 1. This second call overwrites just
      // the view; the bars checked below come from the full draw before it.
      scaleFrameArea(scaler, frame.data(),
                     GfxRect{fitted.x, fitted.y, fitted.x + fitted.width - 1, fitted.y + fitted.height - 1, false},
                     window.pixels.data(), window.pitch());
      size_t wrong = 0;
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const int32_t fx = x - fitted.x;
          const bool inside = fx >= 0 && fx < 40 * scale;
          // No bars lie above or below, so y needs no offset. The frame is indexed only when fx is
          // inside, as a bar's column would point at another pixel or outside the frame.
          wrong += window.at(x, y) != (inside ? frame[size_t(y / scale) * 40 + fx / scale] : 0xFF000000u);
        }
      EXPECT_EQ(wrong, 0u) << scale << "x with " << bars << " columns of bars";
    }
  }
}

// Every vector width the processor has writes what one pixel at a time
// writes, bit for bit: the whole view, and areas whose rows start and end
// anywhere in a group, a cache line or a 16-byte block.
TEST(SharpBilinear, EveryVectorWidthGivesTheOnePixelPicture) {
  struct Case {
    int32_t windowWidth, windowHeight, padding;
  };
  // 1600 x 1200 is 2x; unpadded, its rows start on whole lines.
  const Case sizes[] = {{1920, 1080, 3}, {1700, 1300, 3}, {1000, 601, 3}, {1600, 1200, 0}};
  // Window coordinates with both ends included. The same areas serve every window size, so their
  // place relative to the view and to a group of pixels changes from one size to the next.
  const GfxRect areas[] = {
      {0, 0, 1919, 1299, false},    // all of it, cut to the view
      {611, 37, 751, 460, false},   // a reel's window
      {613, 41, 646, 44, false},    // just wide enough to stream
      {700, 300, 730, 302, false},  // a row copied, not streamed
      {803, 501, 805, 503, false},  // a star's
  };
  const std::vector<uint32_t> frame = randomFrame(800, 600, 11);
  const ScaleVectors widest = widestScaleVectors();
  for (const Case& size : sizes) {
    const FrameView view = fitFrame(800, 600, size.windowWidth, size.windowHeight, FrameFit::AsLargeAsFits);
    FrameScaler scaler = makeFrameScaler(800, 600, view, size.windowWidth, size.windowHeight);
    // The one-pixel path supplies the expected picture, so the comparison shows whether the paths
    // agree, not whether that picture is right; the test against the long way covers sampling.
    scaler.vectors = ScaleVectors::OnePixel;
    Window expected(size.windowWidth, size.windowHeight);
    drawScaledFrame(scaler, frame.data(), expected.pixels.data(), expected.pitch());
    for (const ScaleVectors vectors : {ScaleVectors::Avx2, ScaleVectors::Avx512}) {
      // Running instructions the processor lacks would end the process. The comparison relies on
      // ScaleVectors being declared from narrowest to widest.
      if (vectors > widest) continue;
      const std::string at = std::to_string(size.windowWidth) + "x" + std::to_string(size.windowHeight) +
                             (vectors == ScaleVectors::Avx512 ? " with AVX-512" : " with AVX2");
      scaler.vectors = vectors;
      Window whole(size.windowWidth, size.windowHeight);
      drawScaledFrame(scaler, frame.data(), whole.pixels.data(), whole.pitch());
      // Both windows have the default padding, so comparing the whole buffers also covers the bars
      // and the marker values past each row.
      EXPECT_TRUE(whole.pixels == expected.pixels) << at << ": the whole window";
      for (const GfxRect& area : areas) {
        Window partial(size.windowWidth, size.windowHeight, size.padding);
        scaleFrameArea(scaler, frame.data(), area, partial.pixels.data(), partial.pitch());
        size_t wrong = 0;
        // Clips the area to the view as the scaler must. The view's last row is y + height - 1,
        // since the area's ends are inclusive.
        for (int32_t y = std::max(area.y1, view.y); y <= std::min(area.y2, view.y + view.height - 1); ++y)
          for (int32_t x = std::max(area.x1, view.x); x <= std::min(area.x2, view.x + view.width - 1); ++x)
            wrong += partial.at(x, y) != expected.at(x, y);
        EXPECT_EQ(wrong, 0u) << at << ": area " << area.x1 << "," << area.y1 << " to " << area.x2 << "," << area.y2;
      }
    }
  }
}

// ---- Presenting only what changed ---------------------------------------------

TEST(FrameChanges, AreasCloseTogetherAreJoined) {
  using Areas = std::vector<GfxRect>;
  // Each reel is 78 columns wide and starts 100 after the one before, which leaves 22 columns
  // between them: reel 0 ends at 241 and reel 1 starts at 264.
  const auto reel = [](int32_t i, int32_t y1, int32_t y2) {
    return GfxRect{164 + 100 * i, y1, 241 + 100 * i, y2, false};
  };
  struct Case {
    const char* what;
    Areas written, joined;
  };
  // Closeness alone doesn't decide. Areas over the same rows join across 22 columns but not 33,
  // and areas over the same columns join across one row but not three. Two small stars only 3
  // columns apart stay separate, as do neighbours whose rows differ by one. In the last case the
  // reels join across and the bands join down, over the single rows 284 and 294.
  const Case cases[] = {
      {"side by side, 22 columns apart", {{10, 5, 20, 20, false}, {43, 5, 50, 20, false}}, {{10, 5, 50, 20, false}}},
      {"33 columns apart", {{10, 5, 20, 20, false}, {54, 5, 60, 20, false}},
       {{10, 5, 20, 20, false}, {54, 5, 60, 20, false}}},
      {"near but in other rows", {{10, 5, 20, 20, false}, {22, 6, 30, 20, false}},
       {{10, 5, 20, 20, false}, {22, 6, 30, 20, false}}},
      {"one above the other, a row apart", {{10, 5, 20, 9, false}, {10, 11, 20, 15, false}}, {{10, 5, 20, 15, false}}},
      {"three rows apart", {{10, 5, 20, 9, false}, {10, 13, 20, 15, false}},
       {{10, 5, 20, 9, false}, {10, 13, 20, 15, false}}},
      {"two stars side by side", {{3, 3, 5, 5, false}, {9, 3, 11, 5, false}},
       {{3, 3, 5, 5, false}, {9, 3, 11, 5, false}}},
      {"a star written twice", {{3, 3, 5, 5, false}, {3, 3, 5, 5, false}}, {{3, 3, 5, 5, false}}},
      {"five reels in three bands, and a star",
       {reel(4, 295, 396), {700, 10, 702, 12, false}, reel(0, 164, 283), reel(1, 164, 283), reel(2, 164, 283),
        reel(3, 164, 283), reel(4, 164, 283), reel(0, 285, 293), reel(1, 285, 293), reel(2, 285, 293),
        reel(3, 285, 293), reel(4, 285, 293), reel(0, 295, 396), reel(1, 295, 396), reel(2, 295, 396),
        reel(3, 295, 396)},
       {{700, 10, 702, 12, false}, {164, 164, 641, 396, false}}},
  };
  // Compares the order too: in the last case the star must come first, although a reel was written
  // before it. The rectangle's last member is left out.
  const auto same = [](const Areas& a, const Areas& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const GfxRect& p, const GfxRect& q) {
             return p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2;
           });
  };
  for (const Case& c : cases) {
    Areas areas = c.written;
    joinNearbyAreas(areas);
    EXPECT_TRUE(same(areas, c.joined)) << c.what;
  }
}

TEST(FrameChanges, ScalingOnlyWhatWasWrittenGivesTheFullRescale) {
  struct Case {
    int32_t windowWidth, windowHeight;
    FrameFit fit;
    int32_t padding;
  };
  const Case sizes[] = {
      {1920, 1080, FrameFit::AsLargeAsFits, 3},  // 1.8x
      {1700, 1300, FrameFit::AsLargeAsFits, 3},  // 2.125x
      {1700, 1300, FrameFit::WholeSteps, 3},     // 2x on bars
      {1600, 1200, FrameFit::WholeSteps, 0},     // 2x, rows on whole lines
      {1700, 1300, FrameFit::WholeSteps, 4},     // 2x on bars, rows on 16-byte boundaries
      {2400, 1800, FrameFit::WholeSteps, 3},     // 3x
      {1000, 700, FrameFit::AsLargeAsFits, 3},   // 1.1667x
  };
  struct Edit {
    const char* what;
    int32_t x1, y1, x2, y2;
  };
  // A negative x1 marks the entry that changes scattered single pixels instead of a rectangle.
  const Edit edits[] = {
      {"the top-left pixel", 0, 0, 0, 0},
      {"the bottom-right pixel", 799, 599, 799, 599},
      {"a band of rows", 0, 200, 799, 239},
      {"a reel-like block", 300, 150, 420, 420},
      {"stars", -1, -1, -1, -1},
  };
  const std::vector<uint32_t> first = randomFrame(800, 600, 1);
  for (const Case& size : sizes) {
    const FrameView view = fitFrame(800, 600, size.windowWidth, size.windowHeight, size.fit);
    const FrameScaler scaler = makeFrameScaler(800, 600, view, size.windowWidth, size.windowHeight);
    // Kept through all the edits of one size, so a pixel missed after one edit can still show
    // after a later one.
    Window partial(size.windowWidth, size.windowHeight, size.padding);
    drawScaledFrame(scaler, first.data(), partial.pixels.data(), partial.pitch());
    std::vector<uint32_t> frame = first;
    uint32_t seed = 5;
    for (const Edit& edit : edits) {
      std::vector<GfxRect> written;
      if (edit.x1 < 0) {
        for (int star = 0; star < 200; ++star) {
          // Wraps modulo 2^32 and starts from 5 for each size, so every size gets the same stars.
          // The first step gives 1022226848, which modulo 480000 is 306848: column 448, row 383.
          seed = seed * 1664525u + 1013904223u;
          const uint32_t at = seed % frame.size();
          frame[at] = seed | 0xFF000000u;
          const int32_t x = int32_t(at % 800), y = int32_t(at / 800);
          written.push_back(GfxRect{x, y, x, y, false});
        }
      } else {
        // Flipping all colour bits changes every pixel in the block and leaves alpha alone, so a
        // part that wasn't rescaled can't match by chance.
        for (int32_t y = edit.y1; y <= edit.y2; ++y)
          for (int32_t x = edit.x1; x <= edit.x2; ++x) frame[size_t(y) * 800 + x] ^= 0x00FFFFFFu;
        written.push_back(GfxRect{edit.x1, edit.y1, edit.x2, edit.y2, false});
      }
      // Runs once all writes are done, because a window pixel may blend two frame pixels. For the
      // same reason windowAreaOf must reach past the pixels that windowToFrame assigns to the
      // area: at 1.8x a change to frame column 1 also tints window column 241, which maps back to
      // column 0.
      for (const GfxRect& area : written)
        scaleFrameArea(scaler, frame.data(), windowAreaOf(scaler, area), partial.pixels.data(), partial.pitch());
      Window full(size.windowWidth, size.windowHeight, size.padding);
      drawScaledFrame(scaler, frame.data(), full.pixels.data(), full.pitch());
      size_t wrong = 0;
      // Covers bars and padding as well, so a partial present that writes outside the view fails
      // here.
      for (size_t i = 0; i < full.pixels.size(); ++i) wrong += partial.pixels[i] != full.pixels[i];
      EXPECT_EQ(wrong, 0u) << size.windowWidth << "x" << size.windowHeight << " after " << edit.what;
    }
  }
}

TEST(WindowToFrame, BetweenWholeScalesThePixelUnderTheCentre) {
  const FrameView view = fitFrame(800, 600, 1920, 1080, FrameFit::AsLargeAsFits);
  struct Case {
    int32_t x, y;
    bool inside;
    int32_t frameX, frameY;
  };
  // The view starts at column 240. Window column 242 has its centre at 2.5 / 1.8 = 1.39 and gives
  // frame column 1, while 241 gives 1.5 / 1.8 = 0.83 and so column 0.
  const Case cases[] = {
      {240, 0, true, 0, 0},
      {241, 1, true, 0, 0},           // 1.8 window pixels a frame pixel
      {242, 2, true, 1, 1},
      {960, 540, true, 400, 300},
      {1679, 1079, true, 799, 599},
      {239, 500, false, 0, 0},        // left bar
      {1680, 500, false, 0, 0},       // right bar
  };
  for (const Case& c : cases) {
    int32_t fx = -5, fy = -5;
    const bool inside = windowToFrame(view, 800, 600, c.x, c.y, fx, fy);
    EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
    if (inside && c.inside) {
      EXPECT_EQ(fx, c.frameX) << c.x << "," << c.y;
      EXPECT_EQ(fy, c.frameY) << c.x << "," << c.y;
    }
  }
  // Everywhere on the view, the pixel that gives the window pixel the most
  // of its colour.
  const FrameScaler scaler = makeFrameScaler(800, 600, view, 1920, 1080);
  for (int32_t i = 0; i < view.width; ++i) {
    int32_t fx = -1, fy = -1;
    // Walks down the diagonal and then stays on the last row, as the view is wider than it is high
    // and the point must remain inside.
    ASSERT_TRUE(windowToFrame(view, 800, 600, view.x + i, view.y + std::min(i, view.height - 1), fx, fy));
    const uint16_t weight = scaler.columns.weight[size_t(i)];
    // The weight is the neighbour's share in 256ths. Column 1 has about a sixth, or 43, so its
    // source must win. At exactly 128 both pixels give the same share and either answer is
    // accepted.
    if (weight < 128) {
      EXPECT_EQ(fx, scaler.columns.source[size_t(i)]) << "column " << i;
    } else if (weight > 128) {
      EXPECT_EQ(fx, scaler.columns.neighbour[size_t(i)]) << "column " << i;
    }
  }
  for (int32_t i = 0; i < view.height; ++i) {
    int32_t fx = -1, fy = -1;
    ASSERT_TRUE(windowToFrame(view, 800, 600, view.x, view.y + i, fx, fy));
    const uint16_t weight = scaler.rows.weight[size_t(i)];
    if (weight < 128) {
      EXPECT_EQ(fy, scaler.rows.source[size_t(i)]) << "row " << i;
    } else if (weight > 128) {
      EXPECT_EQ(fy, scaler.rows.neighbour[size_t(i)]) << "row " << i;
    }
  }
}

}  // namespace
