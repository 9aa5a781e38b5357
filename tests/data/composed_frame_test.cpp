// A frame composed by the game from the generated data: the machine has no
// holes but the HUD opening, and the ticker text fits its dark strip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "data_paths.h"
#include "game/game_state.h"
#include "game/machine_layout.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"
#include "platform/bitmap_font.h"
#include "presentation/scene.h"

namespace {

class ComposedFrame : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previousDir, sizeof previousDir), nullptr);
    // The game opens its data relative to the working directory.
    ASSERT_EQ(chdir(datatest::dataDir().c_str()), 0);
    testSetClock(5000.0);
    constructGameState(state);
    target = gfxCreateImage(kScreenWidth, kScreenHeight);
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    gfxDestroyImage(target);
    releaseGameState(state);
    testClearClock();
    ASSERT_EQ(chdir(previousDir), 0);
  }
  uint32_t at(int x, int y) const { return target->pixels[static_cast<size_t>(y) * target->width + x] & 0xFFFFFFu; }

  // One frame with dots of the key colour on every third pixel of the
  // machine's middle: where it has a hole, the dots show.
  void compose() {
    std::vector<StarDot> dots;
    for (int y = 90; y < 580; y += 3)
      for (int x = 140; x < 660; x += 3) dots.push_back(StarDot{float(x), float(y), 0xFF00FFu});
    stars.dots = dots.data();
    stars.dotCount = static_cast<int32_t>(dots.size());
    composeFrame(composer, state, stars, target);
    stars.dots = nullptr;
    stars.dotCount = 0;
  }

  char previousDir[PATH_MAX] = {};
  GameState state;
  SceneComposer composer;
  Starfield stars;
  GfxImage* target = nullptr;
};

TEST_F(ComposedFrame, MachineCoversEverythingButTheHudWhichShowsThroughTheOpening) {
  compose();
  size_t holes = 0, yellow = 0;
  for (int y = 90; y < 580; ++y)
    for (int x = 140; x < 660; ++x)
      if (at(x, y) == 0xFF00FFu) ++holes;
  for (int y = kHudOpening.y; y < kHudOpening.y + kHudOpening.height; ++y)
    for (int x = kHudOpening.x; x < kHudOpening.x + kHudOpening.width; ++x)
      if (at(x, y) == 0xFFFF00u) ++yellow;
  EXPECT_EQ(holes, 0u);
  EXPECT_GT(yellow, 200u) << "the coin and bet read-out is visible";
}

TEST_F(ComposedFrame, TickerTextStaysOnItsStripAndRoughlyCentred) {
  compose();
  GfxImage* before = gfxCreateImage(kScreenWidth, kScreenHeight);
  ASSERT_NE(before, nullptr);
  before->pixels = target->pixels;
  // The longest opening line, placed as the ticker places it.
  const std::string line = "for 2014 Tessaline Game Competition";
  const int x = kTickerCentreX - kTickerGlyphWidth / 2 * static_cast<int>(line.size());
  drawFontText(state.fontTitle, target, x, kTickerTop, line);
  int left = kScreenWidth, right = -1;
  size_t outside = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      size_t i = static_cast<size_t>(y) * kScreenWidth + x;
      if (target->pixels[i] == before->pixels[i]) continue;
      const PixelRect& s = kTickerStrip;
      if (x < s.x || x >= s.x + s.width || y < s.y || y >= s.y + s.height) ++outside;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  gfxDestroyImage(before);
  ASSERT_GE(right, left) << "the text was drawn";
  EXPECT_EQ(outside, 0u);
  EXPECT_NEAR((left + right) / 2.0, kTickerCentreX, 25.0);
}

}  // namespace
