/*
 * Loads BMP pictures from memory and from files into images of a fixed size and checks every
 * pixel. A larger image keeps its key colour around the picture, a smaller one takes the top-left
 * part, and a refused file must leave the image as it was. Most tests encode a small Picture, load
 * it through loadBytes and compare with expectPictureAt; the tests about paths write the same
 * bytes to a temporary folder first. With no image given the loader draws on the window surface,
 * which exists only after gfxOpenWindow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "support/bmp_encoder.h"
#include "support/temp_dir.h"

namespace {

// Lets unique_ptr give the image back through gfxDestroyImage, also when an ASSERT leaves the test
// early.
struct ImageDeleter {
  void operator()(GfxImage* image) const { gfxDestroyImage(image); }
};
using Image = std::unique_ptr<GfxImage, ImageDeleter>;

// A folder of its own for the tests about files.
class BmpFileTest : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) { return dir.write(name, bytes); }
  TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this one
  // reads dir.
  const std::string folder = dir.path.string();
};

// A null image is passed on as it is, since it has a meaning of its own: the window surface.
int loadBytes(const std::vector<uint8_t>& bytes, GfxImage* image) {
  return gfxLoadBmpFromMemory(bytes.data(), bytes.size(), image);
}

// 3 x 2 with row padding in every format (9 bytes of 24-bit pixels, 3 of 8-bit).
const Picture kSmall = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFFFFFF, 0x000000}};

// 5 x 3, larger than the 2 x 2 image it is cropped into.
const Picture kWide = {{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F},
                       {0x111111, 0x222222, 0x333333, 0x444444, 0x555555},
                       {0xA0A0A0, 0xB0B0B0, 0xC0C0C0, 0xD0D0D0, 0xE0E0E0}};

// Top-left of the image holds the picture with alpha 255, the rest keeps the
// key colour it was created with.
void expectPictureAt(const GfxImage& image, const Picture& picture) {
  // Pixels lie row by row without padding. For the 3 x 2 picture in a 5 x 4 image, pixel 3 is
  // already outside and must be the key colour. The picture needs at least one row, as its width
  // is read from the first.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      bool inside = y < static_cast<int>(picture.size()) && x < static_cast<int>(picture[0].size());
      uint32_t expected = inside ? (0xFF000000u | picture[y][x]) : kKeyColour;
      ASSERT_EQ(image.pixels[y * image.width + x], expected) << "at " << x << "," << y;
    }
  }
}

TEST(Bmp, EveryDepthIntoALargerImage) {
  struct Case {
    int bits;
    bool topDown;
  } cases[] = {{24, false}, {32, false}, {8, false}, {24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : ""));
    Image image(gfxCreateImage(5, 4));
    ASSERT_EQ(loadBytes(encodeBmp(kSmall, c.bits, c.topDown), image.get()), 1);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 4);
    expectPictureAt(*image, kSmall);
  }
}

// The crop must follow the picture and not the file's row order: a bottom-up file stores the
// 0xA0A0A0 row first, yet the image must start with 0x010203.
TEST(Bmp, EveryDepthCroppedIntoASmallerImage) {
  for (int bits : {24, 32, 8}) {
    SCOPED_TRACE(bits);
    Image image(gfxCreateImage(2, 2));
    ASSERT_EQ(loadBytes(encodeBmp(kWide, bits), image.get()), 1);
    expectPictureAt(*image, {{kWide[0][0], kWide[0][1]}, {kWide[1][0], kWide[1][1]}});
  }
}

TEST_F(BmpFileTest, BackslashPathsAreOpened) {
  write("pic.bmp", encodeBmp(kSmall, 24));
  Image image(gfxCreateImage(3, 2));
  ASSERT_EQ(gfxLoadBmp(folder + "\\pic.bmp", image.get()), 1);
  expectPictureAt(*image, kSmall);
}

TEST(Bmp, UnreadableBytesLeaveTheImageUnchanged) {
  std::vector<uint8_t> good = encodeBmp(kWide, 24);
  // 54 bytes are the 14-byte file header and the 40-byte info header. The 5 x 3 picture has rows
  // of 16 bytes, 48 in all, so half the pixels end in the middle of the second row, where a loader
  // that copies as it reads would already have changed the image.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 54);
  std::vector<uint8_t> halfPixels(good.begin(), good.begin() + 54 + (good.size() - 54) / 2);
  std::vector<uint8_t> cutHeader(good.begin(), good.begin() + 20);
  std::vector<uint8_t> garbage(300);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[0] = 'X';
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},           {"cut header", cutHeader}, {"header only", headerOnly},
      {"half the pixels", halfPixels}, {"garbage", garbage}, {"wrong magic", wrongMagic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Image image(gfxCreateImage(4, 4));
    // One pixel that differs from the key colour tells an untouched image from one that was
    // cleared again.
    image->pixels[5] = 0x01020304u;
    std::vector<uint32_t> before = image->pixels;
    EXPECT_EQ(loadBytes(c.second, image.get()), 0);
    EXPECT_EQ(image->pixels, before);
  }
  Image image(gfxCreateImage(4, 4));
  EXPECT_EQ(gfxLoadBmpFromMemory(nullptr, 54, image.get()), 0) << "no bytes behind a length";
  EXPECT_EQ(image->pixels, std::vector<uint32_t>(16, kKeyColour));
}

TEST_F(BmpFileTest, FilesAreReadWholeAndMissingOnesFail) {
  const std::vector<uint8_t> bytes = encodeBmp(kWide, 24);
  // Larger than the 5 x 3 picture, so the comparison covers all of it and the border around it.
  Image fromFile(gfxCreateImage(6, 4));
  Image fromBytes(gfxCreateImage(6, 4));
  ASSERT_EQ(gfxLoadBmp(write("wide.bmp", bytes), fromFile.get()), 1);
  ASSERT_EQ(loadBytes(bytes, fromBytes.get()), 1);
  EXPECT_EQ(fromFile->pixels, fromBytes->pixels);
  Image image(gfxCreateImage(4, 4));
  EXPECT_EQ(gfxLoadBmp(folder + "/missing.bmp", image.get()), 0);
  EXPECT_EQ(gfxLoadBmp(folder, image.get()), 0) << "a folder is no picture";
  EXPECT_EQ(image->pixels, std::vector<uint32_t>(16, kKeyColour));
}

TEST_F(BmpFileTest, NoImageMeansTheWindowSurface) {
  const std::vector<uint8_t> bytes = encodeBmp(kSmall, 24);
  std::string path = write("small.bmp", bytes);
  EXPECT_EQ(gfxLoadBmp(path, nullptr), 0);  // no window yet: nowhere to go
  EXPECT_EQ(loadBytes(bytes, nullptr), 0);
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  EXPECT_EQ(gfxLoadBmp(path, nullptr), 1);
  GfxImageInfo info;
  ASSERT_EQ(gfxImageInfo(nullptr, &info), 1);
  // The surface is 800 pixels wide, so index 800 + 2 is the third pixel of the second row, black
  // in the picture. Colours arrive with alpha 255.
  EXPECT_EQ(info.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(info.pixels[800 + 2], 0xFF000000u);
  EXPECT_EQ(info.pixels[3], 0xFF000000u);  // beyond the picture: the black of a new window
  gfxCloseWindow();
}

}  // namespace
