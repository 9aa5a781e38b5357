// The generated bitmap fonts load through the game's loader and fit the
// layout the HUD and ticker assume.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "data_paths.h"
#include "platform/gfx.h"
#include "platform/bitmap_font.h"
#include "raster.h"

using datatest::dataPath;

namespace {

struct FontCase {
  const char* folder;
  int minWidth;  // glyph widths other than space's
  int maxWidth;
  int maxHeight;  // rows a line may take where the scene draws it
};

// GoogleTest finds this by argument lookup and prints the folder name for a failing case instead
// of raw bytes.
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.folder; }

// The HUD centres the win amount for 10-pixel glyphs and draws two lines in
// a 56-row panel; the ticker centres for about 14 pixels per glyph.
const FontCase kFonts[] = {
    {"OCRAEXT_14", 10, 10, 22},
    {"Arial_22", 4, 30, 30},
};

// One flat list of numbers. The tests read the sheet's width and height at 0 and 1, the format at
// 2, the first and last character codes at 4 and 5, and from 6 on seven values per glyph.
struct Descriptor {
  std::vector<long> values;
};

Descriptor readDescriptor(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  // With the separators turned into spaces, plain stream extraction can read the list. It stops at
  // the first thing that is not a number, which the count checks then notice.
  for (char& c : s)
    if (c == ',' || c == '\r' || c == '\n' || c == '\t') c = ' ';
  std::istringstream values(s);
  Descriptor d;
  long v;
  while (values >> v) d.values.push_back(v);
  return d;
}

// The loaded font image carries a byte header at the start of its pixel memory: first code at 1,
// last code at 2, then one width per glyph from 3. The index is not checked, so callers must stay
// within the codes the header covers.
uint8_t headerByte(const GfxImage* image, int index) {
  return reinterpret_cast<const uint8_t*>(image->pixels.data())[index];
}

class FontFile : public testing::TestWithParam<FontCase> {
 protected:
  void SetUp() override {
    const std::string dir = dataPath(GetParam().folder);
    descriptor = readDescriptor(dir + "/font.descriptor");
    // The tests index the six leading values directly, so a short or missing descriptor has to end
    // the test here.
    ASSERT_GE(descriptor.values.size(), 6u);
    sheet = readBmp(dir + "/font.bmp");
    image = loadFontImage(dir + "/font.bmp");
    ASSERT_NE(image, nullptr) << dir;
  }
  void TearDown() override { gfxDestroyImage(image); }
  // With a first code of 32, the width of 'A' (65) is at byte 3 + 65 - 32 = 36.
  int width(int code) const { return headerByte(image, 3 + code - headerByte(image, 1)); }
  // First sheet column of code's glyph.
  int column(int code) const {
    // Adding up the widths before it works because the glyphs lie side by side in code order with
    // no gaps.
    int x = 0;
    for (int c = headerByte(image, 1); c < code; ++c) x += width(c);
    return x;
  }

  Descriptor descriptor;
  Raster sheet;
  GfxImage* image = nullptr;
};

TEST_P(FontFile, DescriptorMatchesItsSheetAndHoldsSevenValuesPerGlyph) {
  const std::vector<long>& v = descriptor.values;
  EXPECT_EQ(v[2], 1) << "format";
  EXPECT_LE(v[4], 32);
  EXPECT_GE(v[5], 126);
  // For codes 32 to 126 that is 95 glyphs, so 6 + 7 * 95 = 671 values.
  EXPECT_EQ(v.size(), 6u + 7u * static_cast<size_t>(v[5] - v[4] + 1));
  EXPECT_EQ(sheet.width, v[0]);
  EXPECT_EQ(sheet.height, v[1]);
  long sum = 0;
  // The third of a glyph's seven values is its width, so the first glyph's is at index 8.
  for (long c = v[4]; c <= v[5]; ++c) sum += v[6 + 7 * (c - v[4]) + 2];
  EXPECT_EQ(sum, v[0]) << "glyphs fill the sheet side by side";
  EXPECT_EQ(image->width, v[0]);
  // The loader adds one row for the header, so the image is a row taller than the sheet.
  EXPECT_EQ(image->height, v[1] + 1);
}

TEST_P(FontFile, EveryPrintableGlyphHasAWidthThatFitsTheLayout) {
  const FontCase& c = GetParam();
  // These must hold before width() is called below, or codes 32 to 126 could read outside the
  // header's widths.
  ASSERT_LE(headerByte(image, 1), 32);
  ASSERT_GE(headerByte(image, 2), 126);
  EXPECT_LE(image->height - 1, c.maxHeight);
  EXPECT_GT(width(' '), 0);
  EXPECT_LE(width(' '), c.maxWidth);
  for (int code = 33; code <= 126; ++code) {
    EXPECT_GE(width(code), c.minWidth) << "code " << code;
    EXPECT_LE(width(code), c.maxWidth) << "code " << code;
  }
  int sum = 0;
  for (int code = headerByte(image, 1); code <= headerByte(image, 2); ++code) sum += width(code);
  EXPECT_LE(sum, image->width);
}

TEST_P(FontFile, EveryVisibleGlyphHasInkAndNoPinkFringe) {
  for (int code = 33; code <= 126; ++code) {
    size_t ink = 0;
    for (int y = 0; y < sheet.height; ++y)
      for (int x = column(code); x < column(code) + width(code); ++x) {
        uint32_t p = pixelAt(sheet, x, y);
        EXPECT_FALSE(isNearMagenta(p)) << "code " << code;
        if (p != kKeyRgb) ++ink;
      }
    EXPECT_GT(ink, 0u) << "code " << code;
  }
  // The space's cell must be all key colour, otherwise a space would leave marks between words.
  for (int y = 0; y < sheet.height; ++y)
    for (int x = column(' '); x < column(' ') + width(' '); ++x) EXPECT_EQ(pixelAt(sheet, x, y), kKeyRgb);
}

INSTANTIATE_TEST_SUITE_P(Generated, FontFile, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<FontCase>& info) { return datatest::caseName(info.param.folder); });

TEST(HudFont, GlyphsAreHardEdgedSoTheRecolouredSilhouetteIsClean) {
  // One colour per row (a vertical gradient): no smoothed edge pixels.
  Raster sheet = readBmp(dataPath("OCRAEXT_14/font.bmp"));
  ASSERT_GT(sheet.width, 0);
  for (int y = 0; y < sheet.height; ++y) {
    // Smoothed edges would mix the glyph colour with the background and so put a second colour
    // into the row's set.
    std::set<uint32_t> colours;
    for (int x = 0; x < sheet.width; ++x)
      if (pixelAt(sheet, x, y) != kKeyRgb) colours.insert(pixelAt(sheet, x, y));
    EXPECT_LE(colours.size(), 1u) << "row " << y;
  }
}

TEST(HudFont, IsLightEnoughToReadOnTheBlackPanel) {
  Raster sheet = readBmp(dataPath("OCRAEXT_14/font.bmp"));
  ASSERT_GT(sheet.width, 0);
  for (uint32_t p : sheet.pixels) {
    if (p == kKeyRgb) continue;
    // The weights add up to 1000, so luma stays within 0 to 255. Pure green gives 149 and passes,
    // while pure red gives 76 and fails.
    int luma = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
    ASSERT_GE(luma, 140) << std::hex << p;
  }
}

TEST(TitleFont, TickerMessagesAverageAboutFourteenPixelsPerGlyph) {
  GfxImage* image = loadFontImage(dataPath("Arial_22/font.bmp"));
  ASSERT_NE(image, nullptr);
  const std::string messages[] = {"Torvel Slots!", "By Ansel Quorrigan", "for 2014 Tessaline Game Competition",
                                  "JACKPOT 1,234,567", "You've Spent 12 Coins", "Press SPIN to Stop",
                                  "You Won 314 Coins"};
  int pixels = 0, glyphs = 0;
  // The unsigned type keeps the character code from going negative in the header index. Widths are
  // summed over all messages together, so longer lines weigh more in the average.
  for (const std::string& m : messages)
    for (unsigned char ch : m) {
      pixels += headerByte(image, 3 + ch - headerByte(image, 1));
      ++glyphs;
    }
  double average = static_cast<double>(pixels) / glyphs;
  EXPECT_GT(average, 12.0);
  EXPECT_LT(average, 16.0);
  gfxDestroyImage(image);
}

}  // namespace
