// A BMP header can claim any size; the file behind it may be a few bytes.
// Loading must not cost what the header claims.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace {

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Headers and a few bytes of pixels for a width x height picture.
std::vector<uint8_t> claimingBmp(int32_t width, int32_t height, int bits, bool coreHeader) {
  std::vector<uint8_t> out = {'B', 'M'};
  const uint32_t headerSize = coreHeader ? 12 : 40;
  const uint32_t palette = bits <= 8 ? (1u << bits) * (coreHeader ? 3 : 4) : 0;
  const uint32_t offset = 14 + headerSize + palette;
  put(out, offset + 64, 4);
  put(out, 0, 4);
  put(out, offset, 4);
  put(out, headerSize, 4);
  if (coreHeader) {
    put(out, static_cast<uint32_t>(width), 2);
    put(out, static_cast<uint32_t>(height), 2);
    put(out, 1, 2);
    put(out, static_cast<uint32_t>(bits), 2);
  } else {
    put(out, static_cast<uint32_t>(width), 4);
    put(out, static_cast<uint32_t>(height), 4);
    put(out, 1, 2);
    put(out, static_cast<uint32_t>(bits), 2);
    put(out, 0, 4);  // uncompressed
    put(out, 0, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
  }
  out.resize(out.size() + palette + 64, 0x5A);
  return out;
}

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct ClaimCase {
  const char* name;
  int32_t width;
  int32_t height;
  int bits;
  bool coreHeader;
  size_t cutTo;  // 0: the whole header
};

class BmpClaimedSizeTest : public ::testing::TestWithParam<ClaimCase> {};

// Each of these once made the loader fill gigabytes from a file of a few
// hundred bytes (and report success).
TEST_P(BmpClaimedSizeTest, HugeClaimIsRefusedWithoutTheMemory) {
  const ClaimCase& c = GetParam();
  std::vector<uint8_t> bytes = claimingBmp(c.width, c.height, c.bits, c.coreHeader);
  if (c.cutTo != 0) bytes.resize(c.cutTo);
  GfxImage* image = gfxCreateImage(8, 8);
  ASSERT_NE(image, nullptr);
  const long before = peakResidentKb();
  EXPECT_EQ(gfxLoadBmpFromMemory(bytes.data(), bytes.size(), image), 0);
  EXPECT_LT(peakResidentKb() - before, 64 * 1024) << "peak resident memory grew by this many KB";
  for (uint32_t pixel : image->pixels) ASSERT_EQ(pixel, kKeyColour);
  gfxDestroyImage(image);
}

INSTANTIATE_TEST_SUITE_P(Claims, BmpClaimedSizeTest,
                         ::testing::Values(ClaimCase{"narrow_and_tall_8bit", 4, 536870916, 8, false, 0},
                                           ClaimCase{"top_down_24bit", 20000, -20000, 24, false, 0},
                                           ClaimCase{"just_over_the_limit", 2049, 2048, 24, false, 0},
                                           ClaimCase{"old_core_header", 65535, 65535, 8, true, 0},
                                           // The header itself cut short: the reader takes the
                                           // missing bytes as 0 and still believes the size.
                                           ClaimCase{"cut_core_header", 63490, 65323, 8, true, 25}),
                         [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

// The limit sits above any picture the game loads: a large sheet still loads.
TEST(BmpClaimedSize, PictureAtTheLimitStillLoads) {
  std::vector<uint8_t> bytes = claimingBmp(2048, 2048, 8, false);
  bytes.resize(bytes.size() - 64 + 2048 * 2048, 1);  // every pixel palette entry 1
  const size_t entry1 = 14 + 40 + 4;                 // palette entry 1: blue, green, red
  bytes[entry1] = 0x80;
  bytes[entry1 + 1] = 0;
  bytes[entry1 + 2] = 0;
  GfxImage* image = gfxCreateImage(2, 2);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gfxLoadBmpFromMemory(bytes.data(), bytes.size(), image), 1);
  EXPECT_EQ(image->pixels[0] & 0xFFFFFFu, 0x000080u);
  gfxDestroyImage(image);
}

}  // namespace
