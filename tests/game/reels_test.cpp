#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/reels.h"
#include "game/rules_support.h"
#include "platform/testing/test_hooks.h"

namespace {

float floatFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A spin in progress with reel `current` being stopped; earlier reels at rest
// at position 0, later ones spinning at 31.
class ReelSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    testSetClock(1000.0);
    testSetRandomSource([this] { return randomValue; });
  }
  void TearDown() override {
    testSetRandomSource({});
    testClearClock();
  }

  void startMidSpin(int32_t current, int32_t position, float speed) {
    state.bet = 1;
    state.flagReelsIdle = 0;
    state.currentReel = current;
    for (int32_t reel = 0; reel < kReelCount; ++reel) {
      state.reelPos[reel] = 0;
      state.reelSpeed[reel] = reel < current ? 0.0f : 31.0f;
    }
    state.reelPos[current] = position;
    state.reelSpeed[current] = speed;
  }

  // All five reels at rest on these letters, the paying tick next.
  static void readyToPay(GameState& paying, const std::string& letters, int32_t bet) {
    paying.bet = bet;
    paying.betLines = bet;
    paying.flagReelsIdle = 0;
    paying.currentReel = kReelCount;
    setReels(paying, letters);
  }

  // Ticks until the current reel changes; returns the ticks taken.
  int32_t ticksUntilNextReel(int32_t limit = 400) {
    const int32_t reel = state.currentReel;
    for (int32_t tick = 1; tick <= limit; ++tick) {
      updateReels(state);
      if (state.currentReel != reel) return tick;
    }
    return -1;
  }

  double randomValue = 0.0;
  GameState state;
  TraceCapture trace;
};

TEST_F(ReelSequence, StartSpinNeedsABetAndIdleReels) {
  state.bet = 0;
  startSpin(state);
  EXPECT_EQ(state.flagReelsIdle, 1);
  EXPECT_EQ(state.coinsSpent, 0);
  EXPECT_TRUE(state.tickerText.empty());
  EXPECT_EQ(state.reelSpeed[0], 0.0f);

  state.bet = 2;
  state.flagReelsIdle = 0;
  startSpin(state);
  EXPECT_EQ(state.coinsSpent, 0);
  EXPECT_TRUE(state.tickerText.empty());
}

TEST_F(ReelSequence, StartSpinDrawsSpeedsAndReportsTheTotalSpent) {
  const double draws[] = {0.0, 0.25, 0.5, 0.75, 0.999999};
  int32_t next = 0;
  testSetRandomSource([&] { return draws[next++]; });
  state.bet = 3;
  state.coinsSpent = 12;
  state.reelPos[2] = 425;
  startSpin(state);

  EXPECT_EQ(state.flagReelsIdle, 0);
  EXPECT_EQ(next, 5);
  EXPECT_EQ(state.reelSpeed[0], 30.0f);
  EXPECT_EQ(state.reelSpeed[1], 31.0f);
  EXPECT_EQ(state.reelSpeed[2], 32.0f);
  EXPECT_EQ(state.reelSpeed[3], 33.0f);
  EXPECT_EQ(state.reelSpeed[4], static_cast<float>(0.999999 * 4.0 + 30.0));
  EXPECT_EQ(state.coinsSpent, 15);
  EXPECT_EQ(tickerMessages(state), (std::vector<std::string>{"", "You've Spent 15 Coins"}));
  // Reels start from where they rested, reel 0 to be stopped first.
  EXPECT_EQ(state.reelPos[2], 425);
  EXPECT_EQ(state.currentReel, 0);
  EXPECT_EQ(state.flagStopArmed, 0);
}

TEST_F(ReelSequence, IdleReelsDoNotMove) {
  state.reelSpeed[0] = 5.0f;  // never happens in play; shows nothing is touched
  updateReels(state);
  EXPECT_EQ(state.reelPos[0], 0);
  EXPECT_EQ(state.reelSpeed[0], 5.0f);
}

TEST_F(ReelSequence, MoveRoundsHalvesToEvenAndWrapsBelowZeroToTheTop) {
  struct Move {
    int32_t from;
    float speed;
    int32_t to;
  };
  const Move moves[] = {
      {10, 33.0f, kTopRestPosition},  // the overshoot is dropped, not carried
      {0, 30.5f, kTopRestPosition},   {33, 33.0f, 0},   {1, 1.5f, 0},  // -0.5 rounds to 0, not below it
      {2, 0.5f, 2},      {3, 0.5f, 2},     {100, 30.4f, 70}, {600, 31.6f, 568},
      // One step of the float either side of 31.5: the exact differences,
      // 569.4999981 and 570.5000019, round to the nearest; in 32-bit float
      // they are 569.5 and 570.5, and go to the even neighbour.
      {601, floatFromBits(0x41fc0001u), 570}, {602, floatFromBits(0x41fbffffu), 570},
  };
  for (const Move& move : moves) {
    startMidSpin(0, 500, 31.0f);
    state.reelPos[1] = move.from;
    state.reelSpeed[1] = move.speed;
    updateReels(state);
    EXPECT_EQ(state.reelPos[1], move.to) << move.from << " - " << move.speed;
    EXPECT_EQ(state.reelSpeed[1], move.speed) << "only the reel being stopped slows";
  }
}

// Start states where the move's difference taken in 32-bit float and taken
// exactly lead to other rests; the rests come from tests/game/reel_rest_model.py,
// which states the rules on its own. The first row is the one found in play.
TEST_F(ReelSequence, ReelsLeftToThemselvesRestWhereTheFloatDifferenceTakesThem) {
  struct StartState {
    int32_t positions[kReelCount];
    uint32_t speedBits[kReelCount];
    int32_t rests[kReelCount];
  };
  const StartState states[] = {
      {{595, 680, 680, 425, 680}, {0x41f3fff0, 0x41f22194, 0x42009e8c, 0x41fa1fd8, 0x41f98844}, {170, 680, 85, 170, 170}},
      {{340, 0, 680, 85, 255}, {0x42042d3d, 0x41f200ac, 0x41fc000e, 0x41f443bb, 0x42026daf}, {680, 850, 255, 680, 680}},
      {{170, 0, 510, 340, 765}, {0x41f7712f, 0x4201fffa, 0x42048721, 0x41fd9eea, 0x4204c78c}, {595, 595, 510, 850, 680}},
      {{680, 340, 425, 0, 595}, {0x4207c31c, 0x41f3ffff, 0x41f9a7af, 0x41f5fcf5, 0x41fcfc69}, {85, 595, 425, 510, 340}},
      {{680, 850, 0, 170, 595}, {0x41fc0005, 0x4206bc61, 0x4205926e, 0x42068eae, 0x41fd89c1}, {170, 595, 595, 680, 765}},
      {{425, 340, 85, 0, 340}, {0x41f40003, 0x420644a3, 0x41f9c103, 0x4201eddd, 0x4206fe7d}, {850, 510, 850, 850, 510}},
      {{0, 510, 170, 340, 170}, {0x41fa79fe, 0x41f543ad, 0x41f459f7, 0x42073e38, 0x41f40005}, {425, 425, 425, 510, 595}},
  };
  for (const StartState& start : states) {
    state.bet = 3;
    state.flagReelsIdle = 0;
    for (int32_t reel = 0; reel < kReelCount; ++reel) {
      state.reelPos[reel] = start.positions[reel];
      state.reelSpeed[reel] = floatFromBits(start.speedBits[reel]);
    }
    for (int32_t tick = 0; tick < 2000 && state.flagReelsIdle == 0; ++tick) updateReels(state);
    ASSERT_EQ(state.flagReelsIdle, 1) << "from " << start.positions[0];
    for (int32_t reel = 0; reel < kReelCount; ++reel)
      EXPECT_EQ(state.reelPos[reel], start.rests[reel]) << "from " << start.positions[0] << ", reel " << reel;
  }
}

TEST_F(ReelSequence, FirstSpinJumpsEveryReelToTheTop) {
  state.bet = 1;
  randomValue = 0.5;
  startSpin(state);
  updateReels(state);
  for (int32_t reel = 0; reel < kReelCount; ++reel) EXPECT_EQ(state.reelPos[reel], kTopRestPosition) << reel;
}

// Start speed 32.0 from position 0: jump to 850, then 31 + 30 + ... + 1 = 496
// pixels down to 354; 32 slowing ticks, 71 settling steps up to 425 and the
// rest tick: index 5 in tick 104.
TEST_F(ReelSequence, ReelLeftToSlowDownRestsAtTheNextBoundary) {
  state.bet = 1;
  randomValue = 0.5;
  startSpin(state);
  for (int32_t tick = 1; tick <= 32; ++tick) updateReels(state);
  EXPECT_EQ(state.reelSpeed[0], 0.0f);
  EXPECT_EQ(state.reelPos[0], 354);
  updateReels(state);  // speed 0 does not move it; the first settling step does
  EXPECT_EQ(state.reelPos[0], 355);
  for (int32_t tick = 34; tick <= 103; ++tick) updateReels(state);
  EXPECT_EQ(state.reelPos[0], 425);
  EXPECT_EQ(state.currentReel, 0);
  EXPECT_FALSE(trace.has("Roll 0 Pos 5"));
  updateReels(state);
  EXPECT_EQ(state.currentReel, 1);
  EXPECT_EQ(state.reelPos[0], 425);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"Roll 0 Pos 5"}));
  // The next reel now slows: 32 - 1.
  updateReels(state);
  EXPECT_EQ(state.reelSpeed[1], 31.0f);
}

// A whole start speed (rnd01 = 0 gives 30.0) reaches exactly 0.0. From 425:
// 425 - (30 + ... + 9) falls below 0 in tick 22 and jumps to 850, then
// 8 + ... + 1 = 36 more gives 814; 36 settling steps, rest in tick 67 at 10.
TEST_F(ReelSequence, WholeStartSpeedStopsExactlyAndTheNextTickDoesNotMove) {
  state.bet = 1;
  state.reelPos[0] = 425;
  randomValue = 0.0;
  startSpin(state);
  EXPECT_EQ(state.reelSpeed[0], 30.0f);
  for (int32_t tick = 1; tick <= 21; ++tick) updateReels(state);
  EXPECT_EQ(state.reelPos[0], 5);
  updateReels(state);
  EXPECT_EQ(state.reelPos[0], kTopRestPosition);
  for (int32_t tick = 23; tick <= 30; ++tick) updateReels(state);
  EXPECT_EQ(state.reelSpeed[0], 0.0f);
  EXPECT_EQ(state.reelPos[0], 814);
  updateReels(state);
  EXPECT_EQ(state.reelPos[0], 815);
  EXPECT_EQ(ticksUntilNextReel(), 67 - 31);
  EXPECT_EQ(state.reelPos[0], kTopRestPosition);
  EXPECT_TRUE(trace.has("Roll 0 Pos 10"));
}

TEST_F(ReelSequence, RemainingSpeedOfMinusHalfRaisesOnlyOddPositions) {
  struct Case {
    int32_t from;
    int32_t after;  // after one tick: the move, then a settling step if needed
    bool rested;
  };
  const Case cases[] = {{169, 170, true}, {170, 170, true}, {85, 87, false}, {84, 85, false}};
  for (const Case& c : cases) {
    startMidSpin(0, c.from, -0.5f);
    updateReels(state);
    EXPECT_EQ(state.reelPos[0], c.after) << c.from;
    EXPECT_EQ(state.reelSpeed[0], 0.0f) << c.from;
    EXPECT_EQ(state.currentReel, c.rested ? 1 : 0) << c.from;
  }
}

TEST_F(ReelSequence, RestAtIndexZeroOnlyWhenSettlingStartsThere) {
  startMidSpin(0, 0, 0.0f);
  updateReels(state);
  EXPECT_EQ(state.currentReel, 1);
  EXPECT_TRUE(trace.has("Roll 0 Pos 0"));

  startMidSpin(0, 1, 0.0f);
  EXPECT_EQ(ticksUntilNextReel(), 85);
  EXPECT_EQ(state.reelPos[0], 85);
}

TEST_F(ReelSequence, RestAtNineArmsTheStopUntilSpinIsPressed) {
  startMidSpin(0, 760, 0.0f);
  EXPECT_EQ(ticksUntilNextReel(), 6);
  EXPECT_EQ(state.flagStopArmed, 1);
  EXPECT_TRUE(trace.has("Roll 0 Pos 9"));
  EXPECT_EQ(tickerMessages(state), (std::vector<std::string>{"", "Press SPIN to Stop"}));

  // Reel 1 keeps its full speed, with no time-out.
  for (int32_t tick = 0; tick < 1000; ++tick) updateReels(state);
  EXPECT_EQ(state.currentReel, 1);
  EXPECT_EQ(state.reelSpeed[1], 31.0f);

  // SPIN: the reel moves once more, then its speed drops straight to 0.
  const int32_t before = state.reelPos[1];
  state.flagSpinClicked = 1;
  updateReels(state);
  EXPECT_EQ(state.reelSpeed[1], 0.0f);
  EXPECT_EQ(state.flagSpinClicked, 0);
  const int32_t stopped = before - 31 < 0 ? kTopRestPosition : before - 31;
  EXPECT_EQ(state.reelPos[1], stopped);
  updateReels(state);
  EXPECT_EQ(state.reelPos[1], stopped % kSymbolHeight == 0 ? stopped : stopped + 1);
  EXPECT_EQ(state.flagStopArmed, 1) << "stays armed for the rest of the spin";
}

TEST_F(ReelSequence, SpinPressedWhileSettlingStopsTheNextReelOnItsFirstTick) {
  startMidSpin(1, 760, 0.0f);
  state.flagStopArmed = 1;
  updateReels(state);
  state.flagSpinClicked = 1;  // pressed while reel 1 settles
  EXPECT_EQ(ticksUntilNextReel(), 5);
  EXPECT_EQ(state.flagSpinClicked, 1);
  const int32_t before = state.reelPos[2];
  updateReels(state);
  EXPECT_EQ(state.reelSpeed[2], 0.0f);
  EXPECT_EQ(state.flagSpinClicked, 0);
  EXPECT_EQ(state.reelPos[2], before - 31 < 0 ? kTopRestPosition : before - 31);
  // Resting at 9 while already armed offers the stop again.
  EXPECT_EQ(tickerMessages(state), (std::vector<std::string>{"", "Press SPIN to Stop"}));
}

TEST_F(ReelSequence, FifthReelAtNineStillArmsThenThePayingTickDisarms) {
  startMidSpin(4, 764, 0.0f);
  for (int32_t reel = 0; reel < 4; ++reel) state.reelPos[reel] = restingPosition('A');
  updateReels(state);
  updateReels(state);
  EXPECT_EQ(state.currentReel, 5);
  EXPECT_EQ(state.flagStopArmed, 1);
  EXPECT_EQ(tickerMessages(state), (std::vector<std::string>{"", "Press SPIN to Stop"}));
  state.flagSpinClicked = 1;  // pressed between the rest and the paying tick
  updateReels(state);
  EXPECT_EQ(state.flagStopArmed, 0);
  EXPECT_EQ(state.flagSpinClicked, 0);
  EXPECT_EQ(state.flagReelsIdle, 1);
  EXPECT_EQ(state.reelPos[4], kArmingStopIndex * kSymbolHeight);
  EXPECT_TRUE(trace.has("Combo AAA"));
  EXPECT_EQ(state.lastWin, 9);
}

// The paying tick with the reels at rest: credit, banner, ticker and trace,
// then idle, whatever the outcome.
TEST_F(ReelSequence, PayingTickCreditsTheWinAndReturnsToIdle) {
  struct Case {
    const char* letters;
    int32_t bet;
    int32_t coins;
    int32_t jackpot;
    int32_t win;
    int32_t coinsAfter;
    int32_t jackpotAfter;
    std::vector<std::string> ticker;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {"AAAAB", 2, 4, 1000, 36, 40, 1000, {"", "You Won 36 Coins"}, {"Combo AAAA", "Winnings=36"}},
      {"ABCEF", 3, 4, 1000, 0, 4, 1000, {}, {"Combo ABCEF", "Winnings=0"}},
      {"DDDDD", 3, 0, 1777, 1777, 1777, 1000, {"", "You Won 1777 Coins"}, {"Combo DDDDD", "Winnings=1777"}},
      // The credit stops at the top of the coin range.
      {"BBBBB", 3, 2147483000, 1000, 3141, 2147483647, 1000, {"", "You Won 3141 Coins"},
       {"Combo BBBBB", "Winnings=3141"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    GameState paying;
    trace.lines.clear();
    readyToPay(paying, c.letters, c.bet);
    paying.coins = c.coins;
    paying.jackpot = c.jackpot;
    paying.flagStopArmed = 1;
    updateReels(paying);

    EXPECT_EQ(paying.lastWin, c.win);
    EXPECT_EQ(paying.coins, c.coinsAfter);
    EXPECT_EQ(paying.jackpot, c.jackpotAfter);
    EXPECT_EQ(paying.bet, 0);
    EXPECT_EQ(paying.betLines, c.bet);
    EXPECT_EQ(paying.flagReelsIdle, 1);
    EXPECT_EQ(paying.currentReel, 0);
    EXPECT_EQ(paying.flagStopArmed, 0);
    EXPECT_EQ(paying.bannerMode, c.win > 0 ? 1 : 0);
    EXPECT_DOUBLE_EQ(paying.bannerUntil, c.win > 0 ? 1005.0 : 0.0);
    EXPECT_EQ(tickerMessages(paying), c.ticker);
    EXPECT_EQ(trace.lines, c.trace);
    // Idle again: further ticks change nothing.
    updateReels(paying);
    EXPECT_EQ(paying.coins, c.coinsAfter);
    EXPECT_EQ(trace.lines, c.trace);
  }
}

TEST_F(ReelSequence, StartBannerCountsFromTheClock) {
  testSetClock(50.25);
  startBanner(state, 1, 5);
  EXPECT_EQ(state.bannerMode, 1);
  EXPECT_DOUBLE_EQ(state.bannerUntil, 55.25);
}

// Every reel left to slow down from any start: slowing takes the start speed
// rounded up, settling 1 to 85 ticks, and the rest is at the next boundary.
TEST_F(ReelSequence, EveryStartPositionAndSpeedRestsWithinItsTickBounds) {
  const double draws[] = {0.0, 0.03, 0.125, 0.2, 0.5, 0.61, 0.875, 0.9999};
  for (double draw : draws) {
    const float speed = static_cast<float>(draw * 4.0 + 30.0);
    const int32_t slowing = static_cast<int32_t>(std::ceil(speed));
    for (int32_t from = 0; from <= kTopRestPosition; from += kSymbolHeight) {
      GameState fresh;
      fresh.bet = 1;
      fresh.reelPos[0] = from;
      randomValue = draw;
      startSpin(fresh);
      int32_t tick = 0;
      while (fresh.reelSpeed[0] > 0.0f) {
        updateReels(fresh);
        ++tick;
      }
      EXPECT_EQ(tick, slowing) << draw;
      const int32_t settling = [&] {
        for (int32_t t = 1; t <= 200; ++t) {
          updateReels(fresh);
          if (fresh.currentReel == 1) return t;
        }
        return -1;
      }();
      EXPECT_GE(settling, 1) << draw << " from " << from;
      EXPECT_LE(settling, kSymbolHeight) << draw << " from " << from;
      EXPECT_EQ(fresh.reelPos[0] % kSymbolHeight, 0);
    }
  }
}

}  // namespace
