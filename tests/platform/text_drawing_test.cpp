/*
 * Draws short strings onto a small image and checks by pixel where each glyph lands, then
 * recolours a font and checks which pixels changed. The fixture's font has three glyphs whose
 * pixels name their own code, column and row, so a pixel on the target tells which part of which
 * glyph was copied there. Where a draw has left ink, the target is filled with the background
 * again before the next check, because countChanged() takes in the whole image. Other tests spoil
 * the font's header or buffer, or pass no font at all, which selects the built-in one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/bitmap_font.h"
#include "support/image_support.h"

using namespace testsupport;

namespace {

constexpr uint32_t kBackground = 0x00102030u;

// Codes 'A'..'C', widths 2, 3, 1, glyph height 3; every glyph pixel holds
// 0x00CCXXYY (code, column, row), except column 1 of 'B', which is key colour
// in both forms, so keyed copying can be seen.
uint32_t glyphPixel(int32_t code, int32_t c, int32_t r) {
  if (code == 'B' && c == 1) return r == 0 ? 0x00FF00FFu : kKeyColour;
  // Column 2, row 1 of 'B' (0x42), for example, is 0xFF420201.
  return 0xFF000000u | static_cast<uint32_t>(code) << 16 | static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(r);
}

struct TextFixture : ::testing::Test {
  GfxImage* font = nullptr;
  GfxImage* target = nullptr;
  void SetUp() override {
    font = makeFontImage('A', {2, 3, 1}, 3, glyphPixel);
    target = gfxCreateImage(20, 8);
    fill(target, kBackground);
  }
  void TearDown() override {
    gfxDestroyImage(font);
    gfxDestroyImage(target);
  }
  // Where glyph pixels were written, as "code,column,row" per target pixel.
  uint32_t at(int32_t x, int32_t y) const { return pixelAt(*target, x, y); }
  // Checks one whole glyph with its top left corner at x, y. The caller passes the width, which
  // must match the font's: 2 for 'A', 3 for 'B', 1 for 'C'. In the key column of 'B' the
  // background must show through.
  void expectGlyph(int32_t code, int32_t x, int32_t y, int32_t width) const {
    for (int32_t c = 0; c < width; ++c)
      for (int32_t r = 0; r < 3; ++r) {
        if (code == 'B' && c == 1) {
          EXPECT_EQ(at(x + c, y + r), kBackground) << "key pixel " << c << "," << r;
        } else {
          EXPECT_EQ(at(x + c, y + r), rgb(glyphPixel(code, c, r))) << char(code) << " " << c << "," << r;
        }
      }
  }
  // Finds ink anywhere on the target, also where no glyph was expected. An ink pixel cannot be
  // mistaken for the background: its red byte is a code from 0x41 to 0x43, the background's is
  // 0x10.
  int32_t countChanged() const {
    int32_t n = 0;
    for (uint32_t p : target->pixels) n += p != kBackground;
    return n;
  }
};

TEST_F(TextFixture, PenAdvancesByEachGlyphsWidth) {
  gfxDrawText(target, 1.0f, 2.0f, "ABCA", font);
  expectGlyph('A', 1, 2, 2);
  expectGlyph('B', 3, 2, 3);
  expectGlyph('C', 6, 2, 1);
  expectGlyph('A', 7, 2, 2);
  // Seven columns of three rows, 21 pixels: 'B' moves the pen by 3 but counts for 2, as its key
  // column is not copied.
  EXPECT_EQ(countChanged(), 3 * (2 + 2 + 1 + 2));
}

TEST_F(TextFixture, CodesWithoutGlyphMoveThePenByTheVisibleGlyphRows) {
  // The literal is split because C is a hex digit too: written in one piece, the escape would take
  // it in as \xC1C.
  gfxDrawText(target, 0.0f, 1.0f, "A@Z\xC1" "C", font);
  expectGlyph('A', 0, 1, 2);
  // 'A' moves the pen by 2, and the three codes without a glyph by 3 rows each, so 'C' lands at 2
  // + 9 = 11.
  expectGlyph('C', 2 + 3 * 3, 1, 1);
  // Cut at the top edge only two rows remain, and the pen moves by two.
  fill(target, kBackground);
  gfxDrawText(target, 0.0f, -1.0f, "ZC", font);
  // 'Z' has moved the pen to 2, and with row 0 above the edge, row 1 of 'C' is the first one
  // visible.
  EXPECT_EQ(at(2, 0), rgb(glyphPixel('C', 0, 1)));
  EXPECT_EQ(at(2, 1), rgb(glyphPixel('C', 0, 2)));
}

TEST_F(TextFixture, PositionsRoundHalfAwayFromZero) {
  // 2.5 becomes 3, where rounding half to even would give 2; 0.4 becomes 0.
  gfxDrawText(target, 2.5f, 0.4f, "C", font);
  expectGlyph('C', 3, 0, 1);
  fill(target, kBackground);
  gfxDrawText(target, -0.5f, 1.5f, "A", font);
  // -0.5 becomes -1, so column 0 of 'A' falls off the left edge and column 1 lands at x 0. The y
  // of 1.5 becomes 2.
  EXPECT_EQ(at(0, 2), rgb(glyphPixel('A', 1, 0)));
}

TEST_F(TextFixture, GlyphsAreClippedAtEveryEdgeAndDrawingStopsAtTheRight) {
  // From x -1 only column 1 of 'A' is visible and 'B' starts at 1. From y 6 only rows 0 and 1 fit
  // above the bottom edge at 8.
  gfxDrawText(target, -1.0f, 6.0f, "AB", font);
  EXPECT_EQ(at(0, 6), rgb(glyphPixel('A', 1, 0)));
  EXPECT_EQ(at(0, 7), rgb(glyphPixel('A', 1, 1)));
  EXPECT_EQ(at(1, 6), rgb(glyphPixel('B', 0, 0)));
  fill(target, kBackground);
  gfxDrawText(target, 18.0f, 0.0f, "BAAAAAAAA", font);
  EXPECT_EQ(at(18, 0), rgb(glyphPixel('B', 0, 0)));
  EXPECT_EQ(at(19, 0), kBackground);  // key column
  // Only column 0 of 'B' counts, with its three rows: column 1 is key colour and column 2 would be
  // at x 20, past the edge.
  EXPECT_EQ(countChanged(), 3);
  // A string that would run for ever is cut off at the right edge.
  fill(target, kBackground);
  gfxDrawText(target, 0.0f, 0.0f, std::string(100000, 'A'), font);
  EXPECT_EQ(countChanged(), 20 * 3);
  // Entirely outside: nothing.
  fill(target, kBackground);
  // Each of these four positions is the first one fully outside its edge: the target is 20 by 8
  // and 'A' is 2 by 3, so from x -2 its last column is at -1.
  gfxDrawText(target, 20.0f, 0.0f, "A", font);
  gfxDrawText(target, -2.0f, 0.0f, "A", font);
  gfxDrawText(target, 0.0f, 8.0f, "A", font);
  gfxDrawText(target, 0.0f, -3.0f, "A", font);
  EXPECT_EQ(countChanged(), 0);
}

TEST_F(TextFixture, PositionsThatNameNoPixelDrawNothing) {
  // Besides NaN and the infinities, the table has finite values beyond int32_t, whose largest is
  // 2147483647. Converting such a float to int32_t is undefined in C++, so the range has to be
  // checked first.
  const float kNotANumber = std::nanf("");
  const float kInfinity = HUGE_VALF;
  const struct {
    float x, y;
  } positions[] = {{kNotANumber, 0.0f}, {0.0f, kNotANumber}, {kNotANumber, kNotANumber}, {-kInfinity, 0.0f},
                   {0.0f, kInfinity}, {-1e30f, 1.0f}, {3e9f, 1.0f}};
  for (const GfxImage* typeface : {static_cast<const GfxImage*>(font), static_cast<const GfxImage*>(nullptr)})
    for (const auto& at : positions) {
      gfxDrawText(target, at.x, at.y, "ABCA", typeface);
      EXPECT_EQ(countChanged(), 0) << at.x << "," << at.y << (typeface ? " font" : " built-in");
    }
}

// Header bytes 1 and 2 hold the two ends of the code range. With them swapped the widths keep
// their order from the lower code up, so 'B' is still 3 wide and 'C' 1.
TEST_F(TextFixture, SwappedRangeReadsTheSameWidths) {
  setHeaderByte(*font, 1, 'C');
  setHeaderByte(*font, 2, 'A');
  gfxDrawText(target, 0.0f, 0.0f, "BC", font);
  expectGlyph('B', 0, 0, 3);
  expectGlyph('C', 3, 0, 1);
}

TEST_F(TextFixture, MalformedFontImagesDrawNothing) {
  struct Case {
    const char* name;
    std::function<void(GfxImage&)> spoil;
  };
  const Case cases[] = {
      {"widths add up past the row", [](GfxImage& f) { setHeaderByte(f, 5, 2); }},
      {"layout version not 0", [](GfxImage& f) { setHeaderByte(f, 0, 1); }},
      {"header row only", [](GfxImage& f) {
         f.height = 1;
         f.pixels.resize(static_cast<size_t>(f.width));
       }},
      {"buffer shorter than its height says", [](GfxImage& f) { f.pixels.resize(static_cast<size_t>(f.width)); }},
      {"range longer than the header row", [](GfxImage& f) {
         // Codes 0 to 255 need 256 widths, more than the header row has room for.
         setHeaderByte(f, 1, 0);
         setHeaderByte(f, 2, 255);
       }},
  };
  for (const Case& c : cases) {
    // A new font for each case, so that one case's damage does not carry over into the next.
    GfxImage* spoilt = makeFontImage('A', {2, 3, 1}, 3, glyphPixel);
    c.spoil(*spoilt);
    fill(target, kBackground);
    gfxDrawText(target, 0.0f, 0.0f, "ABC", spoilt);
    EXPECT_EQ(countChanged(), 0) << c.name;
    gfxDestroyImage(spoilt);
  }
  // A width sum equal to the row length is still drawn.
  GfxImage* exact = makeFontImage('A', {2, 3, 1}, 3, glyphPixel, 6);
  gfxDrawText(target, 0.0f, 0.0f, "C", exact);
  // The widths 2 + 3 + 1 use up all 6 columns, and 'C' is the last glyph, the one that ends at the
  // row's end.
  expectGlyph('C', 0, 0, 1);
  gfxDestroyImage(exact);
}

TEST_F(TextFixture, NoFontImageFallsBackToTheBuiltInFont) {
  GfxImage* wide = gfxCreateImage(200, 12);
  fill(wide, kBackground);
  gfxDrawText(wide, 3.0f, 2.0f, "Hi 0!", nullptr);
  int32_t inked = 0;
  // The bounds start beyond any pixel of the image, so the first inked pixel sets all four.
  int32_t minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (int32_t y = 0; y < wide->height; ++y)
    for (int32_t x = 0; x < wide->width; ++x) {
      const uint32_t p = pixelAt(*wide, x, y);
      if (p == kBackground) continue;
      EXPECT_EQ(p, 0x00C0C0C0u);
      ++inked;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  EXPECT_GT(inked, 20);
  EXPECT_GE(minX, 3);
  EXPECT_GE(minY, 2);
  EXPECT_LT(maxY, 2 + 7);
  // Five characters at no more than 6 columns each, starting at x 3, must end before x 33.
  EXPECT_LT(maxX, 3 + 5 * 6);
  // Different strings look different.
  std::vector<uint32_t> first = wide->pixels;
  fill(wide, kBackground);
  gfxDrawText(wide, 3.0f, 2.0f, "Ho 0!", nullptr);
  EXPECT_NE(wide->pixels, first);
  gfxDestroyImage(wide);
  // Clipped like any text.
  gfxDrawText(target, -3.0f, -4.0f, std::string(50, '#'), nullptr);
  BitmapFont none;
  drawFontText(none, target, 15, 6, "WWW");
  EXPECT_GT(countChanged(), 0);
}

TEST(Recolour, SolidColourKeepsKeysAndHeader) {
  GfxImage* image = makeFontImage('A', {2, 3, 1}, 3, glyphPixel);
  // One step of blue away from the key colour, so a comparison that allows for near matches would
  // wrongly leave it as it is.
  setPixel(*image, 0, 1, 0x80FF00FEu);  // near-magenta is ink
  BitmapFont font{image};
  const uint32_t header[2] = {image->pixels[0], image->pixels[1]};
  const std::vector<uint32_t> before = image->pixels;
  // The colour's top byte, 0xAB, is not used: ink comes out as 0xFF123456.
  recolourFont(font, 0xAB123456u);
  EXPECT_EQ(image->pixels[0], header[0]);
  EXPECT_EQ(image->pixels[1], header[1]);
  for (size_t i = 6; i < image->pixels.size(); ++i) {
    const uint32_t was = before[i];
    if (was == kKeyColour || was == 0x00FF00FFu)
      EXPECT_EQ(image->pixels[i], was) << i;
    else
      EXPECT_EQ(image->pixels[i], 0xFF123456u) << i;
  }
  const std::vector<uint32_t> once = image->pixels;
  recolourFont(font, 0x123456u);
  // Recolouring with the same colour but another top byte changes nothing, as the ink is already
  // 0xFF123456.
  EXPECT_EQ(image->pixels, once);

  // Drawn keyed: only ink lands, in the new colour.
  GfxImage* target = gfxCreateImage(6, 3);
  fill(target, kBackground);
  drawFontText(font, target, 0, 0, "ABC");
  EXPECT_EQ(pixelAt(*target, 0, 0), 0x00123456u);
  // 'B' starts at x 2, so x 3 is its key column. Row 0 holds the key colour with a zero top byte
  // and row 1 holds kKeyColour; neither may be drawn.
  EXPECT_EQ(pixelAt(*target, 3, 0), kBackground);
  EXPECT_EQ(pixelAt(*target, 3, 1), kBackground);
  gfxDestroyImage(target);
  releaseFont(font);

  BitmapFont none;
  // A font without an image is accepted and stays without one.
  recolourFont(none, 0xFFFFFF);
  EXPECT_EQ(none.image, nullptr);
}

}  // namespace
