#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "support/bmp_encoder.h"

namespace {

struct ImageDeleter {
  void operator()(GfxImage* image) const { gfxDestroyImage(image); }
};
using Image = std::unique_ptr<GfxImage, ImageDeleter>;

class BmpTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/torvel_bmp_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    for (const auto& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    files_.push_back(path);
    return path;
  }
  std::string dir_;
  std::vector<std::string> files_;
};

// 3 x 2 with row padding in every format (9 bytes of 24-bit pixels, 3 of 8-bit).
const Picture kSmall = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFFFFFF, 0x000000}};

// 5 x 3, larger than the 2 x 2 image it is cropped into.
const Picture kWide = {{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F},
                       {0x111111, 0x222222, 0x333333, 0x444444, 0x555555},
                       {0xA0A0A0, 0xB0B0B0, 0xC0C0C0, 0xD0D0D0, 0xE0E0E0}};

// Top-left of the image holds the picture with alpha 255, the rest keeps the
// key colour it was created with.
void expectPictureAt(const GfxImage& image, const Picture& picture) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      bool inside = y < static_cast<int>(picture.size()) && x < static_cast<int>(picture[0].size());
      uint32_t expected = inside ? (0xFF000000u | picture[y][x]) : kKeyColour;
      ASSERT_EQ(image.pixels[y * image.width + x], expected) << "at " << x << "," << y;
    }
  }
}

TEST_F(BmpTest, EveryDepthIntoALargerImage) {
  struct Case {
    int bits;
    bool topDown;
  } cases[] = {{24, false}, {32, false}, {8, false}, {24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : ""));
    std::string path = write("small" + std::to_string(c.bits) + (c.topDown ? "t" : "") + ".bmp",
                             encodeBmp(kSmall, c.bits, c.topDown));
    Image image(gfxCreateImage(5, 4));
    ASSERT_EQ(gfxLoadBmp(path, image.get()), 1);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 4);
    expectPictureAt(*image, kSmall);
  }
}

TEST_F(BmpTest, EveryDepthCroppedIntoASmallerImage) {
  for (int bits : {24, 32, 8}) {
    SCOPED_TRACE(bits);
    std::string path = write("wide" + std::to_string(bits) + ".bmp", encodeBmp(kWide, bits));
    Image image(gfxCreateImage(2, 2));
    ASSERT_EQ(gfxLoadBmp(path, image.get()), 1);
    expectPictureAt(*image, {{kWide[0][0], kWide[0][1]}, {kWide[1][0], kWide[1][1]}});
  }
}

TEST_F(BmpTest, BackslashPathsAreOpened) {
  write("pic.bmp", encodeBmp(kSmall, 24));
  Image image(gfxCreateImage(3, 2));
  ASSERT_EQ(gfxLoadBmp(dir_ + "\\pic.bmp", image.get()), 1);
  expectPictureAt(*image, kSmall);
}

TEST_F(BmpTest, UnreadableFilesLeaveTheImageUnchanged) {
  std::vector<uint8_t> good = encodeBmp(kWide, 24);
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
    std::string path = write(std::string(c.first) + ".bmp", c.second);
    Image image(gfxCreateImage(4, 4));
    image->pixels[5] = 0x01020304u;
    std::vector<uint32_t> before = image->pixels;
    EXPECT_EQ(gfxLoadBmp(path, image.get()), 0);
    EXPECT_EQ(image->pixels, before);
  }
  Image image(gfxCreateImage(4, 4));
  EXPECT_EQ(gfxLoadBmp(dir_ + "/missing.bmp", image.get()), 0);
  EXPECT_EQ(image->pixels, std::vector<uint32_t>(16, kKeyColour));
}

TEST_F(BmpTest, NoImageMeansTheWindowSurface) {
  std::string path = write("small.bmp", encodeBmp(kSmall, 24));
  EXPECT_EQ(gfxLoadBmp(path, nullptr), 0);  // no window yet: nowhere to go
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  EXPECT_EQ(gfxLoadBmp(path, nullptr), 1);
  GfxImageInfo info;
  ASSERT_EQ(gfxImageInfo(nullptr, &info), 1);
  EXPECT_EQ(info.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(info.pixels[800 + 2], 0xFF000000u);
  EXPECT_EQ(info.pixels[3], 0xFF000000u);  // beyond the picture: the black of a new window
  gfxCloseWindow();
}

}  // namespace
