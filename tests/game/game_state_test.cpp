#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/game_state.h"
#include "game/machine_layout.h"
#include "game/symbols.h"
#include "platform/gfx.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in an empty folder, so no data files are found.
class EmptyFolderTest : public ::testing::Test {
 protected:
  // The old folder is saved before the move, since TearDown has no other way back. The process id
  // in the name keeps test processes that run side by side out of each other's folder.
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("torvel-state-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    // Leave the folder before removing it, so the process is not left with a deleted current
    // folder.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  fs::path previous_;
  fs::path folder_;
};

TEST_F(EmptyFolderTest, FreshRecordHoldsTheStartValues) {
  GameState state;
  constructGameState(state);
  EXPECT_EQ(state.coins, 10);
  EXPECT_EQ(state.bet, 0);
  EXPECT_EQ(state.betLines, 0);
  EXPECT_EQ(state.jackpot, 1000);
  EXPECT_EQ(state.flagReelsIdle, 1);
  EXPECT_EQ(state.flagStopArmed, 0);
  EXPECT_EQ(state.bannerMode, 0);
  EXPECT_TRUE(state.tickerText.empty());
  EXPECT_EQ(state.helpShownAt, 0.0);
  for (int32_t slot : state.soundSet.slots) EXPECT_EQ(slot, 0);
  releaseGameState(state);
}

TEST_F(EmptyFolderTest, MissingPicturesLeaveImagesOfTheRightSizeInKeyColour) {
  GameState state;
  constructGameState(state);
  struct Expected {
    GfxImage* image;
    int32_t width;
    int32_t height;
  } images[] = {{state.canvas, kScreenWidth, kScreenHeight},
                {state.imgMachine, kScreenWidth, kScreenHeight},
                {state.imgSign, kSignArea.width, kSignArea.height},
                {state.imgReelStrip, kSymbolHeight, kStripHeight},
                {state.imgHudPanel, kHudOpening.width, kHudOpening.height},
                {state.imgPayouts, kHelpCard.width, kHelpCard.height}};
  for (const Expected& e : images) {
    // Stops the case on a null image, because the next lines read through the pointer.
    ASSERT_NE(e.image, nullptr);
    EXPECT_EQ(e.image->width, e.width);
    EXPECT_EQ(e.image->height, e.height);
    // The first and last pixels serve as samples of the fill; the ones between are not compared.
    EXPECT_EQ(e.image->pixels.front(), kKeyColour);
    EXPECT_EQ(e.image->pixels.back(), kKeyColour);
  }
  EXPECT_EQ(state.fontHud.image, nullptr) << "no font folder";
  releaseGameState(state);
  EXPECT_EQ(state.canvas, nullptr);
  EXPECT_EQ(state.imgPayouts, nullptr);
  EXPECT_TRUE(state.tickerText.empty());
}

// The row INT_MAX - 3 plus 2 gives INT_MAX - 1, just short of the limit, and shows that a sum that
// fits is not clamped early.
TEST(SaturatingAdd, StaysWithinThe32BitRange) {
  struct Case {
    int32_t a, b, sum;
  } cases[] = {
      {10, 5, 15}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 3, 2, INT_MAX - 1}, {INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN}, {-5, 3, -2},
  };
  for (const Case& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
