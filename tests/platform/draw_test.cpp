/*
 * Checks creating images, describing them, copying one onto another and drawing boxes, by
 * comparing pixels in memory rather than on a screen. The drawing tests mostly fill a target with
 * a marker value, make one call and compare the whole target, so a stray write fails as surely as
 * a missing one. Copy sources encode their own coordinates, which lets a wrong pixel tell where it
 * was read from. Position, clipping and box rules live in two tables, each run by a single loop,
 * so a new case is usually just a new row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace {

// unique_ptr never calls its deleter for a null pointer, so destroying null is exercised by a
// direct call in ImpossibleSizesGiveNone instead.
struct ImageDeleter {
  void operator()(GfxImage* image) const { gfxDestroyImage(image); }
};
using Image = std::unique_ptr<GfxImage, ImageDeleter>;

// Must differ from anything a test can draw. Its alpha 0xDE is neither the 0x11 of the source
// pattern nor the 0 that a keyed copy writes, so a drawn pixel there cannot pass for an untouched
// one.
constexpr uint32_t kUntouched = 0xDEADBEEFu;

// The result is dereferenced without a check, so width and height must be sizes that
// gfxCreateImage accepts. The fill replaces the key colour a new image starts with.
Image makeImage(int32_t width, int32_t height, uint32_t fill) {
  Image image(gfxCreateImage(width, height));
  for (auto& p : image->pixels) p = fill;
  return image;
}

// Rows are packed with no padding, so the index is y * width + x. There is no bounds check; x and
// y must lie inside the image.
uint32_t pixelAt(const GfxImage& image, int x, int y) { return image.pixels[y * image.width + x]; }

// Source pixels that say where they came from; alpha 0x11 so an opaque copy
// can be told from a keyed one.
uint32_t sourceValue(int x, int y) { return 0x11000000u | (uint32_t(y) << 8) | uint32_t(x); }

// The pattern gives x and y eight bits each, so pixels stay distinct only up to 256 by 256. At (2,
// 1) the value is 0x11000102. Red stays 0, so no pixel can match the magenta key and a keyed copy
// writes them all.
Image makeSource(int32_t width, int32_t height) {
  Image image(gfxCreateImage(width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->pixels[y * width + x] = sourceValue(x, y);
  return image;
}

// ---- Image creation -------------------------------------------------------

TEST(Images, CreatedFilledWithTheKeyColour) {
  Image image(gfxCreateImage(3, 2));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->pixels, std::vector<uint32_t>(6, 0xFFFF00FFu));
  GfxImageInfo info;
  ASSERT_EQ(gfxImageInfo(image.get(), &info), 1);
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.bytesPerPixel, 4);
  // Pitch is in bytes: 3 pixels of 4 bytes each.
  EXPECT_EQ(info.pitch, 12);
  // The description points into the image's own storage, so the pointer is good only while the
  // image lives and its vector is not reallocated.
  EXPECT_EQ(info.pixels, image->pixels.data());
}

TEST(Images, ImpossibleSizesGiveNone) {
  // 65536 x 65536 is 2^32, which wraps to 0 in 32-bit arithmetic, so the size check has to hold up
  // where a plain product would not.
  const std::pair<int32_t, int32_t> sizes[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {65536, 65536}, {INT32_MAX, INT32_MAX}};
  for (const auto& s : sizes) EXPECT_EQ(gfxCreateImage(s.first, s.second), nullptr) << s.first << "x" << s.second;
  gfxDestroyImage(nullptr);
}

// The draw calls return nothing to compare; the test passes if they come back without crashing and
// the query still answers 0.
TEST(Images, NoWindowMeansNothingToDescribeOrDrawOn) {
  GfxImageInfo info;
  EXPECT_EQ(gfxImageInfo(nullptr, &info), 0);
  Image source = makeSource(2, 2);
  gfxBlit(nullptr, 0, 0, source.get(), nullptr, GfxBlitMode::Opaque);
  gfxBox(nullptr, 0, 0, 5, 5, 0xFF123456u, GfxBoxStyle::Filled, false);
  gfxClear();
  EXPECT_EQ(gfxImageInfo(nullptr, &info), 0);
}

// ---- Copies ---------------------------------------------------------------

// Where a copy should land: target rectangle [dx1..dx2] x [dy1..dy2] receives
// the source from (sx, sy) on; empty when nothing lands.
struct BlitCase {
  const char* name;
  float x, y;
  // When false a null rect is passed, meaning the whole source, and rect is ignored.
  bool useRect;
  GfxRect rect;
  bool empty;
  // Both corners are inclusive and already clipped to the target; sx, sy is the source pixel that
  // lands on dx1, dy1. For "rect and clipping together", x is -1 and the rect covers columns 1 to
  // 3, so column 1 falls off the left, and columns 2 and 3 land on 0 and 1, giving sx = 2.
  int dx1, dy1, dx2, dy2, sx, sy;
};

// Source 4 x 3, target 8 x 6.
const BlitCase kBlitCases[] = {
    {"whole", 2, 1, false, {}, false, 2, 1, 5, 3, 0, 0},
    {"half rounds up", 0.5f, 0.5f, false, {}, false, 1, 1, 4, 3, 0, 0},
    {"minus half rounds away", -0.5f, 2.5f, false, {}, false, 0, 3, 2, 5, 1, 0},
    {"below half rounds down", 2.4f, 1.6f, false, {}, false, 2, 2, 5, 4, 0, 0},
    {"small negative rounds to zero", -0.4f, -0.4f, false, {}, false, 0, 0, 3, 2, 0, 0},
    {"clipped right and bottom", 6, 4, false, {}, false, 6, 4, 7, 5, 0, 0},
    {"clipped left and top", -2, -1, false, {}, false, 0, 0, 1, 1, 2, 1},
    {"just off the right", 8, 0, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"just off the left", -4, 0, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"just off the top", 0, -3, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"just off the bottom", 0, 6, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"far away", -1e30f, 1e30f, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"x not a number", NAN, 1, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"y not a number", 1, NAN, false, {}, true, 0, 0, 0, 0, 0, 0},
    {"rect", 0, 0, true, {1, 1, 2, 2, false}, false, 0, 0, 1, 1, 1, 1},
    {"reversed rect", 0, 0, true, {2, 2, 1, 1, false}, false, 0, 0, 1, 1, 1, 1},
    {"relative rect", 3, 2, true, {1, 0, 2, 1, true}, false, 3, 2, 5, 3, 1, 0},
    {"rect clamped on all sides", 1, 1, true, {-2, -1, 10, 10, false}, false, 1, 1, 4, 3, 0, 0},
    {"clamped top-left lands at x, y", 0, 0, true, {2, -5, 9, 1, false}, false, 0, 0, 1, 1, 2, 0},
    {"rect outside the source", 0, 0, true, {5, 0, 7, 2, false}, true, 0, 0, 0, 0, 0, 0},
    {"single pixel in the corner", 7, 5, true, {3, 2, 3, 2, false}, false, 7, 5, 7, 5, 3, 2},
    {"rect and clipping together", -1, 4, true, {1, 0, 3, 2, false}, false, 0, 4, 1, 5, 2, 0},
};

// Walks the whole target, not just the landing rectangle, to catch writes outside it. A failed
// ASSERT leaves only this helper, so the caller goes on with the remaining cases.
void expectLanding(const BlitCase& c, const GfxImage& target, GfxBlitMode mode) {
  for (int ty = 0; ty < target.height; ++ty) {
    for (int tx = 0; tx < target.width; ++tx) {
      bool inside = !c.empty && tx >= c.dx1 && tx <= c.dx2 && ty >= c.dy1 && ty <= c.dy2;
      uint32_t expected = kUntouched;
      if (inside) {
        expected = sourceValue(c.sx + tx - c.dx1, c.sy + ty - c.dy1);
        // A keyed copy writes alpha 0, while an opaque one keeps the source's 0x11.
        if (mode == GfxBlitMode::Keyed) expected &= 0x00FFFFFFu;
      }
      ASSERT_EQ(pixelAt(target, tx, ty), expected) << "at " << tx << "," << ty;
    }
  }
}

TEST(Blit, PositionRoundingClampingAndClipping) {
  Image source = makeSource(4, 3);
  for (GfxBlitMode mode : {GfxBlitMode::Opaque, GfxBlitMode::Keyed}) {
    for (const BlitCase& c : kBlitCases) {
      SCOPED_TRACE(std::string(c.name) + (mode == GfxBlitMode::Opaque ? " opaque" : " keyed"));
      // A fresh target for each case keeps earlier copies from showing up as stray writes.
      Image target = makeImage(8, 6, kUntouched);
      gfxBlit(target.get(), c.x, c.y, source.get(), c.useRect ? &c.rect : nullptr, mode);
      expectLanding(c, *target, mode);
    }
  }
}

// Only the low 24 bits decide. The second row of cases misses the key by one in a single channel
// each, and the third shows that black is copied, not treated as transparent.
TEST(Blit, KeyedSkipsMagentaWhateverItsAlpha) {
  const struct {
    uint32_t source;
    uint32_t written;  // kUntouched: skipped
  } cases[] = {
      {0xFFFF00FFu, kUntouched}, {0x00FF00FFu, kUntouched}, {0x80FF00FFu, kUntouched},
      {0xFFFF00FEu, 0x00FF00FEu}, {0xFFFE00FFu, 0x00FE00FFu}, {0xFFFF01FFu, 0x00FF01FFu},
      {0x12345678u, 0x00345678u}, {0x00000000u, 0x00000000u}, {0xFFFFFFFFu, 0x00FFFFFFu},
  };
  // 9 is the number of cases; adding one means changing both image widths and both loops.
  Image source = makeImage(9, 1, 0);
  for (int i = 0; i < 9; ++i) source->pixels[i] = cases[i].source;
  Image target = makeImage(9, 1, kUntouched);
  gfxBlit(target.get(), 0, 0, source.get(), nullptr, GfxBlitMode::Keyed);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(target->pixels[i], cases[i].written) << std::hex << cases[i].source;
}

// Lengths around 8 and well past it exercise short rows, leftovers after a block and long runs.
TEST(Blit, KeyedRowsOfEveryMixAndLength) {
  // Long rows mix all-key, all-picture and mixed stretches at every offset.
  for (int width : {1, 7, 8, 9, 16, 33, 100}) {
    SCOPED_TRACE(width);
    Image source = makeImage(width, 3, 0);
    uint32_t seed = 12345u + width;
    for (auto& p : source->pixels) {
      // A fixed generator with unsigned wraparound, so a failing pixel comes out the same on every
      // run.
      seed = seed * 1103515245u + 12345u;
      int kind = (seed >> 16) % 8;
      // Three kinds in eight become magenta with varying alpha; the rest are arbitrary colours.
      p = kind < 3 ? (0x00FF00FFu | ((seed & 0xFFu) << 24)) : (seed ^ (seed << 7));
    }
    for (int i = 0; i < width && i < 40; ++i) source->pixels[width * 2 + i] = kKeyColour;  // a long key run
    Image target = makeImage(width, 3, kUntouched);
    gfxBlit(target.get(), 0, 0, source.get(), nullptr, GfxBlitMode::Keyed);
    for (size_t i = 0; i < source->pixels.size(); ++i) {
      uint32_t p = source->pixels[i];
      // Worked out from the pixel itself rather than from kind, so an arbitrary colour that
      // happens to be magenta is still expected to be skipped.
      uint32_t expected = (p & 0xFFFFFFu) == 0xFF00FFu ? kUntouched : (p & 0xFFFFFFu);
      ASSERT_EQ(target->pixels[i], expected) << "pixel " << i;
    }
  }
}

TEST(Blit, OpaqueCopiesKeyColourAndAlphaAsTheyAre) {
  Image source = makeImage(3, 1, 0);
  source->pixels = {0xFFFF00FFu, 0x00FF00FFu, 0x7F123456u};
  Image target = makeImage(3, 1, kUntouched);
  gfxBlit(target.get(), 0, 0, source.get(), nullptr, GfxBlitMode::Opaque);
  EXPECT_EQ(target->pixels, source->pixels);
}

TEST(Blit, NoSourceDrawsNothing) {
  Image target = makeImage(4, 4, kUntouched);
  gfxBlit(target.get(), 0, 0, nullptr, nullptr, GfxBlitMode::Opaque);
  EXPECT_EQ(target->pixels, std::vector<uint32_t>(16, kUntouched));
}

// Shifting by (1, 1) makes source and target overlap. Pixel (2, 2) must receive the old (1, 1); a
// plain top-down copy would already have overwritten that with (0, 0).
TEST(Blit, OntoItselfOverlappingReadsTheOldPixels) {
  for (GfxBlitMode mode : {GfxBlitMode::Opaque, GfxBlitMode::Keyed}) {
    Image image = makeSource(6, 4);
    // An untouched twin to compare with, since the image itself changes during the copy. Row 0 and
    // column 0 receive nothing and are not compared.
    Image original = makeSource(6, 4);
    gfxBlit(image.get(), 1, 1, image.get(), nullptr, mode);
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 6; ++x) {
        uint32_t expected = pixelAt(*original, x - 1, y - 1);
        if (mode == GfxBlitMode::Keyed) expected &= 0x00FFFFFFu;
        ASSERT_EQ(pixelAt(*image, x, y), expected) << x << "," << y;
      }
  }
}

// ---- Boxes ------------------------------------------------------------------

struct BoxCase {
  const char* name;
  // With relative set, x2, y2 is an offset from the first corner, so 1, 1 with 2, 1 spans columns
  // 1 to 3 and rows 1 to 2. Corners are inclusive and may come in either order.
  float x1, y1, x2, y2;
  GfxBoxStyle style;
  bool relative;
  const char* rows[5];  // '#' drawn, '.' untouched; target 6 x 5
};

constexpr GfxBoxStyle kFill = GfxBoxStyle::Filled;
constexpr GfxBoxStyle kLine = GfxBoxStyle::Outline;

// An outline is clipped, not redrawn along the target's edge: from -1, -1 to 2, 2 only the right
// and bottom sides show. In the starfield dot, 4.5, 3.5 rounds to 5, 4 and the far corner falls
// outside, leaving one pixel.
const BoxCase kBoxCases[] = {
    {"filled", 1, 1, 3, 2, kFill, false, {"......", ".###..", ".###..", "......", "......"}},
    {"outline", 1, 1, 4, 3, kLine, false, {"......", ".####.", ".#..#.", ".####.", "......"}},
    {"outline of a line", 1, 1, 1, 3, kLine, false, {"......", ".#....", ".#....", ".#....", "......"}},
    {"single pixel", 2, 2, 2, 2, kLine, false, {"......", "......", "..#...", "......", "......"}},
    {"reversed corners", 3, 2, 1, 1, kFill, false, {"......", ".###..", ".###..", "......", "......"}},
    {"reversed outline", 4, 3, 1, 1, kLine, false, {"......", ".####.", ".#..#.", ".####.", "......"}},
    {"relative", 1, 1, 2, 1, kFill, true, {"......", ".###..", ".###..", "......", "......"}},
    {"relative backwards", 3, 2, -2, -1, kFill, true, {"......", ".###..", ".###..", "......", "......"}},
    {"rounded corners", 0.5f, 0.5f, 2.5f, 1.4f, kFill, false, {"......", ".###..", "......", "......", "......"}},
    {"dot of a starfield", 4.5f, 3.5f, 2.0f, 2.0f, kFill, true, {"......", "......", "......", "......", ".....#"}},
    {"clipped at the top left", -0.5f, -0.5f, 1, 1, kFill, false, {"##....", "##....", "......", "......", "......"}},
    {"outline half outside", -1, -1, 2, 2, kLine, false, {"..#...", "..#...", "###...", "......", "......"}},
    {"outline clipped right and bottom", 3, 2, 9, 9, kLine, false, {"......", "......", "...###", "...#..", "...#.."}},
    {"fully outside right", 6, 0, 9, 3, kFill, false, {"......", "......", "......", "......", "......"}},
    {"fully outside above left", -5, -5, -1, -1, kFill, false, {"......", "......", "......", "......", "......"}},
    {"filled over everything", -10, -10, 100, 100, kFill, false, {"######", "######", "######", "######", "######"}},
    {"outline around everything", -10, -10, 100, 100, kLine, false, {"......", "......", "......", "......", "......"}},
    // Not a number reads as minus infinity.
    {"corner not a number", NAN, NAN, 2, 1, kFill, false, {"###...", "###...", "......", "......", "......"}},
    {"relative size not a number", 3, 2, NAN, 1, kFill, true, {"......", "......", "####..", "####..", "......"}},
};

TEST(Box, OutlineFilledRelativeAndClipped) {
  constexpr uint32_t kColour = 0x80123456u;  // written as is, alpha included
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    Image target = makeImage(6, 5, kUntouched);
    gfxBox(target.get(), c.x1, c.y1, c.x2, c.y2, kColour, c.style, c.relative);
    for (int y = 0; y < 5; ++y) {
      std::string row;
      for (int x = 0; x < 6; ++x) {
        uint32_t p = pixelAt(*target, x, y);
        // Any other value becomes '?', which no expected row contains, so a wrong colour or
        // altered alpha fails too.
        row += p == kColour ? '#' : p == kUntouched ? '.' : '?';
      }
      // EXPECT rather than ASSERT, so a failing case reports each wrong row and the shape can be
      // pieced together.
      EXPECT_EQ(row, c.rows[y]) << "row " << y;
    }
  }
}

}  // namespace
