// The generated pictures: format, sizes, and the areas the scene relies on.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/data_set.h"
#include "data_paths.h"
#include "game/buttons.h"
#include "game/machine_layout.h"
#include "game/symbols.h"
#include "platform/gfx.h"
#include "raster.h"

using datatest::dataPath;

namespace {

struct PictureCase {
  const char* path;
  int width;
  int height;
  bool fullyOpaque;  // no key colour anywhere
};

// Names the picture by its path in GoogleTest's failure output.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.path; }

const PictureCase kPictures[] = {
    {"images/slotmach.bmp", kScreenWidth, kScreenHeight, false},
    {"images/slotsign.bmp", kSignArea.width, kSignArea.height, true},
    {"images/payouts.bmp", kHelpCard.width, kHelpCard.height, true},
    {"images/slotroll.bmp", kSymbolHeight, kStripHeight, true},
    {"images/icon.bmp", kWindowIconSize, kWindowIconSize, false},  // clear round its corners
};

std::vector<unsigned char> fileBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  // A missing file gives an empty vector, which the caller's size check turns into a failure
  // before any byte is indexed.
  if (!f) return bytes;
  // Held as an int so that EOF stays distinct from a data byte of 0xFF.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
  // The top byte is widened before the shift, because a value of 128 or more moved up 24 bits does
  // not fit in a signed int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class PictureFile : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, IsUncompressedBottomUp24BitOfTheGamesSize) {
  const PictureCase& c = GetParam();
  std::vector<unsigned char> b = fileBytes(dataPath(c.path));
  // The two BMP headers take 14 + 40 = 54 bytes, and the fixed offsets read below all lie within
  // them.
  ASSERT_GE(b.size(), 54u) << c.path;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(static_cast<int32_t>(le32(b, 18)), c.width);
  EXPECT_EQ(static_cast<int32_t>(le32(b, 22)), c.height) << "positive height: bottom-up";
  EXPECT_EQ(b[28] | (b[29] << 8), 24);
  EXPECT_EQ(le32(b, 30), 0u) << "BI_RGB";
  // BMP rows are padded to a multiple of four bytes: a width of 30 needs 90 bytes and takes (90 +
  // 3) & ~3 = 92.
  const size_t rowBytes = (static_cast<size_t>(c.width) * 3 + 3) & ~size_t{3};
  // Exact equality catches both a file cut short and stray bytes after the last row.
  EXPECT_EQ(b.size(), le32(b, 10) + rowBytes * c.height);
}

TEST_P(PictureFile, LoadsThroughTheGameIntoItsImageWithEveryPixel) {
  const PictureCase& c = GetParam();
  Raster expected = readBmp(dataPath(c.path));
  ASSERT_EQ(expected.width, c.width);
  GfxImage* image = gfxCreateImage(c.width, c.height);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(gfxLoadBmp(dataPath(c.path), image), 0);
  size_t mismatches = 0;
  // Both readers must agree on the row order for this index-by-index comparison to hold, and the
  // game's loader must set the top byte of each pixel to 0xFF.
  for (size_t i = 0; i < expected.pixels.size(); ++i)
    if (image->pixels[i] != (0xFF000000u | expected.pixels[i])) ++mismatches;
  EXPECT_EQ(mismatches, 0u) << c.path;
  gfxDestroyImage(image);
}

// Only the exact key colour is treated as clear, so an edge pixel blended towards it would be
// drawn as a pink rim. The near-magenta count must be zero even for pictures that use the key, so
// the key itself does not count as near.
TEST_P(PictureFile, HasNoPinkFringeAndKeyOnlyWhereAllowed) {
  const PictureCase& c = GetParam();
  Raster r = readBmp(dataPath(c.path));
  ASSERT_EQ(r.width, c.width);
  size_t nearMagenta = 0, key = 0;
  for (uint32_t p : r.pixels) {
    if (isNearMagenta(p)) ++nearMagenta;
    if (p == kKeyRgb) ++key;
  }
  EXPECT_EQ(nearMagenta, 0u) << c.path;
  if (c.fullyOpaque) {
    EXPECT_EQ(key, 0u) << c.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, PictureFile, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& info) { return datatest::caseName(info.param.path); });

class MachinePicture : public testing::Test {
 protected:
  void SetUp() override {
    machine = readBmp(dataPath("images/slotmach.bmp"));
    // The size is settled first because the tests take their rectangles from the screen layout and
    // read pixels without further checks.
    ASSERT_EQ(machine.width, kScreenWidth);
    ASSERT_EQ(machine.height, kScreenHeight);
  }
  // Counts pixels of rect that are (want == true) or are not the key colour.
  size_t countKey(const PixelRect& rect, bool key) const {
    // The flag lets one loop serve both checks: a zero count with true means the area is fully
    // opaque, and a zero count with false means it is all key colour.
    size_t n = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x)
        if ((pixelAt(machine, x, y) == kKeyRgb) == key) ++n;
    return n;
  }
  Raster machine;
};

TEST_F(MachinePicture, HudOpeningIsExactlyKeyColourWithAFrameAroundIt) {
  EXPECT_EQ(countKey(kHudOpening, true), static_cast<size_t>(kHudOpening.width) * kHudOpening.height);
  const PixelRect& h = kHudOpening;
  // Four strips one pixel thick go round the opening. The top and bottom ones are two pixels
  // wider, so they cover the corners as well.
  const PixelRect ring[] = {{h.x - 1, h.y - 1, h.width + 2, 1}, {h.x - 1, h.y + h.height, h.width + 2, 1},
                            {h.x - 1, h.y, 1, h.height}, {h.x + h.width, h.y, 1, h.height}};
  for (const PixelRect& edge : ring) EXPECT_EQ(countKey(edge, true), 0u) << "the opening is exactly the panel";
}

TEST_F(MachinePicture, SurroundIsKeyColourSoTheStarsShowThrough) {
  // These are the left 90 and right 40 columns at full height, plus the two upper corners down to
  // row 80, on an 800 by 600 screen.
  const PixelRect surround[] = {{0, 0, 90, 600}, {760, 0, 40, 600}, {0, 0, 140, 80}, {660, 0, 140, 80}};
  for (const PixelRect& r : surround)
    EXPECT_EQ(countKey(r, false), 0u) << "at " << r.x << "," << r.y;
}

TEST_F(MachinePicture, OpaqueBehindSignTickerReelsAndButtons) {
  // Opaque behind the sign, so the sign really disappears in its dark phase.
  EXPECT_EQ(countKey(kSignArea, true), 0u);
  EXPECT_EQ(countKey(kBetLightsArea, true), 0u);
  for (const MachineButton& button : kButtons) EXPECT_EQ(countKey(buttonArea(button), true), 0u) << button.name;
  // The ticker glass is one dark colour wherever text can fall.
  const PixelRect text = {kTickerStrip.x, kTickerTop, kTickerStrip.width, 28};
  size_t other = 0;
  for (int y = text.y; y < text.y + text.height; ++y)
    for (int x = text.x; x < text.x + text.width; ++x)
      if (pixelAt(machine, x, y) != kTickerBackground) ++other;
  EXPECT_EQ(other, 0u);
}

TEST_F(MachinePicture, ButtonsStandOutFromTheDeck) {
  // A drawn button differs from the deck just outside it.
  for (const MachineButton& button : kButtons) {
    const int x = button.x;
    // Both samples come from the same row, four pixels below the button's top: one in its middle
    // column, one eight pixels beyond its right edge. A vertical shade in the deck therefore
    // cannot account for the difference.
    uint32_t inside = pixelAt(machine, x + kButtonWidth / 2, kButtonY + 4);
    uint32_t outside = pixelAt(machine, x + kButtonWidth + 8, kButtonY + 4);
    EXPECT_NE(inside, outside) << x;
  }
}

}  // namespace
