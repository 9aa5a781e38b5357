// The play aids and window manners: each off by default, as the rules play,
// and each doing what the player turned it on for.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/play_aids.h"
#include "game/key_bindings.h"
#include "game/reels.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

class PlayAidsTest : public testing::Test {
 protected:
  void SetUp() override {
    testClearInput();
    testSetClock(100.0);
    // A fixed random value makes each spin land the same way on every run.
    testSetRandomSource([] { return 0.5; });
    testSetTraceSink([](const std::string&) {});
    // Called for its effect: a close request left over from an earlier test must not reach this
    // one.
    gfxTakeCloseRequest();
  }
  void TearDown() override {
    testClearInput();
    testClearClock();
    testSetRandomSource({});
    testSetTraceSink({});
    gfxTakeCloseRequest();
  }
  // Spins with the bet standing and plays the reels to rest, the aids
  // looking on after every tick as the loop does.
  void spinToRest(GameState& game) {
    startSpin(game);
    ASSERT_EQ(game.flagReelsIdle, 0);
    followSpins(aids, game, settings);
    // The cap turns reels that never come to rest into a failed assertion below instead of a hang.
    for (int tick = 0; tick < 10000 && game.flagReelsIdle == 0; ++tick) {
      // Stands in for the player's click on SPIN, given as soon as the game will accept a stop.
      if (game.flagStopArmed) game.flagSpinClicked = 1;
      updateReels(game);
      followSpins(aids, game, settings);
    }
    ASSERT_EQ(game.flagReelsIdle, 1);
  }
  void tap(int32_t key) {
    testSetKey(key, true);
    answer = quitWanted(aids, state, settings);
    testSetKey(key, false);
    // The reading with the key up comes first in the expression so that it is taken even when the
    // press already answered true; the other order would skip it and the release would go unseen.
    answer = quitWanted(aids, state, settings) || answer;
  }
  void turnOn(Option option) { settings.options[static_cast<size_t>(option)] = true; }

  GameState state;
  PlayAids aids;
  Settings settings;
  bool answer = false;
};

TEST_F(PlayAidsTest, WithoutKeepBetTheBetGoesBackToNothing) {
  state.bet = 3;
  state.coins = 7;
  spinToRest(state);
  EXPECT_EQ(state.bet, 0);
  EXPECT_EQ(state.coins, 7 + state.lastWin);
}

TEST_F(PlayAidsTest, KeepBetBetsTheSameAgainWhileTheCoinsAllow) {
  turnOn(Option::KeepBet);
  struct Case {
    int32_t bet, coinsAfterBetting, expectedBet;
  };
  // Coins are what is left after betting. With 7 left from a bet of 3 and no win, min(3, 7) = 3 is
  // bet again and 4 remain; with 0 left, only a win can pay for another bet.
  for (const Case& c : {Case{3, 7, 3}, Case{2, 5, 2}, Case{3, 0, 0}, Case{1, 0, 0}}) {
    GameState game;
    // Fresh aids, so a bet remembered from the previous case cannot leak into this one.
    aids = PlayAids{};
    game.bet = c.bet;
    game.coins = c.coinsAfterBetting;
    spinToRest(game);
    const int32_t inHand = c.coinsAfterBetting + game.lastWin;
    const int32_t rebet = std::min(c.bet, inHand);
    EXPECT_EQ(game.bet, rebet) << c.bet << " with " << inHand << " coins";
    EXPECT_EQ(game.coins, inHand - rebet);
    if (rebet > 0) {
      EXPECT_EQ(game.betLines, rebet);
    }
  }
}

TEST_F(PlayAidsTest, EscapeEndsAtOnceAndTheCloseButtonNotByDefault) {
  testRequestClose();
  EXPECT_FALSE(quitWanted(aids, state, settings)) << "the close button is ignored";
  tap(kQuitKey);
  EXPECT_TRUE(answer);

  turnOn(Option::CloseEndsGame);
  testRequestClose();
  EXPECT_TRUE(quitWanted(aids, state, settings));
}

TEST_F(PlayAidsTest, ConfirmEscapeAsksOnceWithCoinsInHand) {
  turnOn(Option::ConfirmEscape);
  tap(kQuitKey);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(aids.askingToQuit);
  tap(kQuitKey);
  EXPECT_TRUE(answer) << "Escape again confirms";

  aids = PlayAids{};
  tap(kQuitKey);
  tap(kSpinEnterKey);
  EXPECT_TRUE(answer) << "Enter confirms";

  // The reset puts the question back to unasked, so the next Escape asks again instead of
  // confirming.
  aids = PlayAids{};
  tap(kQuitKey);
  tap(kInsertCoinKey);
  EXPECT_FALSE(answer);
  EXPECT_FALSE(aids.askingToQuit) << "another key lets the game go on";

  // Both must be zero here, as a standing bet also counts as something in hand.
  state.coins = 0;
  state.bet = 0;
  tap(kQuitKey);
  EXPECT_TRUE(answer) << "nothing in hand: no question";
}

}  // namespace
