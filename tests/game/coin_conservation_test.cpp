#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "game/controls.h"
#include "game/tick.h"
#include "game/reels.h"
#include "game/rules_support.h"
#include "platform/testing/test_hooks.h"

namespace {

// Random play through the controls and the reels: no coin appears or
// vanishes on the way, and the session's statistics agree with the books
// kept here.
TEST(CoinConservation, RandomPlayKeepsTheBooks) {
  testClearInput();
  testSetTraceSink([](const std::string&) {});
  std::mt19937 dice(20140601u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Reels draw their speeds from the same dice, so every run is the same.
  testSetRandomSource([&] { return unit(dice); });

  GameState state;
  ButtonPanel panel = createButtonPanel();
  const int32_t keys[] = {kInsertCoinKey, kBetOneKey, kBetMaxKey, kSpinKey};
  const int32_t coinsAtStart = state.coins;
  int64_t inserted = 0, spentOnBets = 0, won = 0;
  int32_t spins = 0;
  bool insertKeyDown = false;
  int32_t spinBet = 0, biggest = 0;
  std::array<int64_t, 4> betAt{}, wonAt{};

  for (int64_t pass = 0; spins < 2000 && pass < 20'000'000; ++pass) {
    bool insertKeyPressed = false;
    for (int32_t scancode : keys) {
      if (unit(dice) >= 0.2) continue;
      const bool down = unit(dice) < 0.5;
      testSetKey(scancode, down);
      if (scancode == kInsertCoinKey) {
        insertKeyPressed = down && !insertKeyDown;
        insertKeyDown = down;
      }
    }
    const double m = unit(dice);
    if (m < 0.1)
      testSetMouse(GfxMouseState{});
    else if (m < 0.3)
      testSetMouse(GfxMouseState{170 + 142 * static_cast<int32_t>(unit(dice) * 4), 440, 0,
                                 static_cast<int32_t>(unit(dice) * 4), 0});

    updateButtons(panel, &state);
    // F1 is polled on every pass, so a press is a change from up to down.
    if (insertKeyPressed || state.pendingAction == 2) ++inserted;
    const int32_t idleBefore = state.flagReelsIdle;
    handleControls(state);
    if (idleBefore && !state.flagReelsIdle) {
      ++spins;
      spentOnBets += state.bet;
      spinBet = state.bet;
      betAt[static_cast<size_t>(spinBet)] += spinBet;
    }
    if (pass % 2 == 0) {
      const int32_t wasIdle = state.flagReelsIdle;
      updateReels(state);
      if (!wasIdle && state.flagReelsIdle) {
        won += state.lastWin;
        wonAt[static_cast<size_t>(spinBet)] += state.lastWin;
        biggest = std::max(biggest, state.lastWin);
      }
    }

    ASSERT_GE(state.coins, 0);
    ASSERT_GE(state.bet, 0);
    ASSERT_LE(state.bet, 3);
    ASSERT_LE(state.betLines, 3);
    if (state.flagReelsIdle) {
      ASSERT_EQ(state.currentReel, 0);
      ASSERT_EQ(state.flagStopArmed, 0);
      ASSERT_EQ(state.flagSpinClicked, 0);
    }
    // Keep the ticker queue from growing without bound.
    if (state.tickerText.size() > 4096) state.tickerText.clear();
  }

  testSetRandomSource({});
  testSetTraceSink({});
  testClearInput();

  ASSERT_EQ(spins, 2000);
  EXPECT_GT(won, 0);
  EXPECT_GT(inserted, 0);
  EXPECT_EQ(state.coinsSpent, inserted + spentOnBets);
  // A bet placed but not yet spun is still the player's; a spinning one is spent.
  const int32_t unspentBet = state.flagReelsIdle ? state.bet : 0;
  EXPECT_EQ(state.coins + unspentBet, coinsAtStart + inserted - spentOnBets + won);

  const SessionStats& stats = state.stats;
  EXPECT_EQ(stats.spins, spins);
  EXPECT_EQ(stats.coinsBet, spentOnBets);
  EXPECT_EQ(stats.coinsWon, won);
  EXPECT_EQ(stats.biggestWin, biggest);
  for (int32_t bet = 1; bet <= 3; ++bet) {
    ASSERT_GT(betAt[static_cast<size_t>(bet)], 0) << "the play never bet " << bet;
    EXPECT_EQ(stats.coinsBetAt[static_cast<size_t>(bet)], betAt[static_cast<size_t>(bet)]) << bet;
    EXPECT_EQ(stats.coinsWonAt[static_cast<size_t>(bet)], wonAt[static_cast<size_t>(bet)]) << bet;
    EXPECT_DOUBLE_EQ(returnSoFar(stats, bet),
                     double(wonAt[static_cast<size_t>(bet)]) / double(betAt[static_cast<size_t>(bet)]));
  }
  EXPECT_DOUBLE_EQ(returnSoFar(stats, 0), double(won) / double(spentOnBets));
  EXPECT_EQ(returnSoFar(SessionStats{}, 2), 0.0) << "no spin yet";
}

}  // namespace
