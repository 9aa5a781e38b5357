// The speaker mark stays in its corner and shows the setting.
#include <gtest/gtest.h>

#include <map>

#include "platform/gfx.h"
#include "presentation/speaker_mark.h"

namespace {

// Pixels are counted by exact colour, so both constants have to match what the mark draws, top
// byte included.
constexpr uint32_t kLitBar = 0xFF20E040u;
constexpr uint32_t kMutedCross = 0xFFE01818u;

// Pixel colours the mark drew, after checking it drew nothing outside its place.
std::map<uint32_t, int> drawnColours(int32_t volume, bool muted) {
  GfxImage* image = gfxCreateImage(800, 600);
  // Nothing is filled first: the check outside the mark relies on a new image starting out in key
  // colour.
  drawSpeakerMark(image, volume, 10, muted);
  std::map<uint32_t, int> colours;
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      const uint32_t p = image->pixels[size_t(y) * 800 + x];
      const bool inside = x >= kSpeakerMarkX && x < kSpeakerMarkX + kSpeakerMarkWidth && y >= kSpeakerMarkY &&
                          y < kSpeakerMarkY + kSpeakerMarkHeight;
      if (!inside) {
        EXPECT_EQ(p, kKeyColour) << "drawn outside the mark at " << x << "," << y;
      } else {
        ++colours[p];
      }
    }
  }
  gfxDestroyImage(image);
  EXPECT_EQ(colours.count(kKeyColour), 0u) << "the mark's plate is opaque";
  return colours;
}

TEST(SpeakerMark, LightsOneBarPerVolumeStepAndCrossesOutWhenMuted) {
  // Starts below zero so that volume 0, with no lit pixel at all, still passes the strict
  // comparison.
  int previous = -1;
  for (int32_t volume : {0, 1, 5, 10}) {
    // Indexing the map yields 0 for a colour that was not drawn.
    const int lit = drawnColours(volume, false)[kLitBar];
    EXPECT_GT(lit, previous) << "volume " << volume;
    EXPECT_EQ(volume == 0, lit == 0) << "volume " << volume;
    previous = lit;
  }
  // Volume 7 would light bars, so finding none shows that muting overrides the volume.
  std::map<uint32_t, int> muted = drawnColours(7, true);
  EXPECT_GT(muted[kMutedCross], 20);
  EXPECT_EQ(muted.count(kLitBar), 0u);
}

}  // namespace
