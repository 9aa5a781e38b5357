// What the options draw over the machine lands where the player looks for it.
#include <gtest/gtest.h>

#include "game/buttons.h"
#include "game/game_state.h"
#include "presentation/overlays.h"
#include "support/image_support.h"

namespace {

using namespace testsupport;

// Clears the target before each draw, so a pixel that still equals it was left alone by the
// overlay.
constexpr uint32_t kBackground = 0xFF000000u;

TEST(Overlays, StopCueFramesTheSpinButtonLitThenDim) {
  GfxImage* target = gfxCreateImage(800, 600);
  fill(target, kBackground);
  drawStopCue(target, true);
  const int32_t spinX = kButtons[kSpinButton].x;
  const uint32_t lit = pixelAt(*target, spinX - 2, kButtonY + 5);
  EXPECT_NE(lit, kBackground) << "no frame left of SPIN";
  EXPECT_EQ(pixelAt(*target, spinX + 5, kButtonY + 5), kBackground) << "the button itself stays visible";
  EXPECT_EQ(pixelAt(*target, kButtons[kCoinButton].x - 2, kButtonY + 5), kBackground) << "only SPIN is framed";
  drawStopCue(target, false);
  EXPECT_NE(pixelAt(*target, spinX - 2, kButtonY + 5), lit) << "the frame pulses";
  // The cue is lit at the start of a period, dark at three quarters of it, and lit again at 1.1
  // periods, which is a tenth into the second one.
  EXPECT_TRUE(stopCueLit(0.0));
  EXPECT_FALSE(stopCueLit(kStopCuePeriodSeconds * 0.75));
  EXPECT_TRUE(stopCueLit(kStopCuePeriodSeconds * 1.1));
  gfxDestroyImage(target);
}

TEST(Overlays, WinMarksGoUnderTheBandOfThePayingReelsOnly) {
  GfxImage* target = gfxCreateImage(800, 600);
  std::vector<uint32_t> firstColours;
  for (const bool betReturned : {false, true}) {
    fill(target, kBackground);
    // Bit i stands for reel i. 0b10110 has bits 1, 2 and 4 set, so reels 0 and 3 must show bare
    // background.
    drawWinMarks(target, 0b10110, betReturned);
    std::vector<uint32_t> colours;
    for (int32_t reel = 0; reel < kReelCount; ++reel) {
      const uint32_t mark = pixelAt(*target, kReelLeft + kReelStep * reel + kReelWidth / 2, kWinMarkTop);
      EXPECT_EQ(mark != kBackground, (0b10110 >> reel & 1) != 0) << reel;
      if (mark != kBackground) colours.push_back(mark);
      EXPECT_EQ(pixelAt(*target, kReelLeft + kReelStep * reel + 2, kCentreBandBottom), kBackground)
          << "the band itself is left alone";
    }
    // Stops here when no mark was found, since colours[0] would read past an empty vector. That
    // entry is reel 1 in both passes, so the two colours compared below come from the same place.
    ASSERT_FALSE(colours.empty());
    firstColours.push_back(colours[0]);
  }
  EXPECT_NE(firstColours[0], firstColours[1]) << "a returned bet looks other than a prize";
  gfxDestroyImage(target);
}

TEST(Overlays, ACardLineIsFoundUnderThePointer) {
  const PixelRect& area = kCardArea;
  const int32_t x = area.x + 10;
  const int32_t firstY = area.y + kCardFirstLineY;
  // Each line owns kCardLineStep rows from its first y. Three lines therefore cover offsets 0 to 3
  // * kCardLineStep - 1, and the next row already answers -1.
  EXPECT_EQ(cardLineAt(area, 3, x, firstY), 0);
  EXPECT_EQ(cardLineAt(area, 3, x, firstY + kCardLineStep - 1), 0);
  EXPECT_EQ(cardLineAt(area, 3, x, firstY + 2 * kCardLineStep), 2);
  EXPECT_EQ(cardLineAt(area, 3, x, firstY + 3 * kCardLineStep), -1) << "past the last line";
  EXPECT_EQ(cardLineAt(area, 3, x, firstY - 1), -1) << "the title";
  EXPECT_EQ(cardLineAt(area, 3, area.x - 1, firstY), -1) << "beside the card";
}

}  // namespace
