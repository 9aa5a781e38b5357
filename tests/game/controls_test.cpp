/*
 * Drives the button panel and the control rules pass by pass with faked keys, mouse, clock and
 * random numbers, and checks what happens to the game state. A test sets the input, then calls
 * pass(): updateButtons turns a mouse press into state.pendingAction, and handleControls consumes
 * it together with the keys. Both halves remember the pass before, the panel by its last mouse
 * bits and the rules by a latch per key, so a new press needs a release seen in between. Reels
 * move only where a test calls updateReels; elsewhere the spin flags are set by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/tick.h"
#include "game/reels.h"
#include "game/rules_support.h"
#include "platform/testing/test_hooks.h"

namespace {

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    clearInput();
    testSetClock(500.0);
    // The reels draw their speeds from this source, so a fixed 0.5 makes spins repeatable.
    testSetRandomSource([] { return 0.5; });
    mouseAway();
  }
  void TearDown() override {
    clearInput();
    testClearClock();
    testSetRandomSource({});
  }
  static void clearInput() { testClearInput(); }

  // One pass of the loop's input half: the buttons in id order, then the rules.
  void pass() {
    updateButtons(panel, &state);
    handleControls(state);
    // An action lasts one pass, whether or not the rules could act on it.
    EXPECT_EQ(state.pendingAction, 0);
  }
  static void mouse(int32_t x, int32_t y, int32_t bits) { testSetMouse(GfxMouseState{x, y, 0, bits, 0}); }
  static void mouseAway() { testSetMouse(GfxMouseState{}); }
  static void mouseOver(int32_t id, int32_t bits) {
    mouse(kButtons[id].x + kButtonWidth / 2, kButtonY + kButtonHeight / 2, bits);
  }
  static void key(int32_t scancode, bool down) { testSetKey(scancode, down); }
  // The second pass sees the key up and clears its latch; without it the next tap of the same key
  // would look like a held key.
  void tap(int32_t scancode) {
    key(scancode, true);
    pass();
    key(scancode, false);
    pass();
  }
  // Starts a one-coin spin without going through the controls: of the 10 coins 9 remain, and
  // startSpin books the bet in coinsSpent.
  void spinInProgress() {
    state.bet = 1;
    state.coins -= 1;
    startSpin(state);
    ASSERT_EQ(state.flagReelsIdle, 0);
  }

  GameState state;
  ButtonPanel panel = createButtonPanel();
  std::array<Button, kButtonCount>& buttons = panel.buttons;
  TraceCapture trace;
};

// The right and bottom edges, left + width and top + height, still hit, so the active area is one
// pixel wider and taller than the nominal size. The test calls updateButton directly because
// handleControls would consume the action before it could be read.
TEST_F(Controls, BothEdgesBelongToTheButton) {
  struct Point {
    int32_t x, y;
    bool hit;
  };
  const int32_t left = kButtons[kCoinButton].x, top = kButtonY, right = left + kButtonWidth, bottom = top + kButtonHeight;
  const int32_t middleX = left + kButtonWidth / 2, middleY = top + kButtonHeight / 2;
  const Point points[] = {{left, top, true},          {right, bottom, true},      {right, top, true},
                          {left, bottom, true},       {right + 1, top, false},    {left, bottom + 1, false},
                          {left - 1, middleY, false}, {middleX, top - 1, false}, {-1, -1, false}};
  for (const Point& p : points) {
    // Without this reset the mouse button would look held after the first hit, and no later point
    // could fire.
    panel.lastButtons = 0;
    state.pendingAction = 0;
    mouse(p.x, p.y, 1);
    updateButton(buttons[0], panel.lastButtons, &state);
    EXPECT_EQ(state.pendingAction, p.hit ? kActionInsertCoin : 0) << p.x << "," << p.y;
  }
}

TEST_F(Controls, EachButtonSetsItsAction) {
  for (int32_t id = 0; id < kButtonCount; ++id) {
    panel.lastButtons = 0;
    state.pendingAction = 0;
    mouseOver(id, 1);
    updateButtons(panel, &state);
    EXPECT_EQ(state.pendingAction, kActionInsertCoin + id) << id;
    EXPECT_EQ(buttons[id].event.userData, &state);
  }
  Button stray = createButton(7, 0, 0, 10, 10, onButtonClick);
  ButtonEvent event;
  event.userData = &state;
  state.pendingAction = 0;
  onButtonClick(stray, event);
  EXPECT_EQ(state.pendingAction, 0);
}

// A button fires when the mouse bits differ from panel.lastButtons and include the left one. The
// buttons share that record, so sliding from one to another with the same bits is no change.
TEST_F(Controls, PressFiresOnceAndNeitherHoldingNorSlidingFiresAgain) {
  mouseOver(0, 1);
  pass();
  EXPECT_EQ(state.coins, 11);
  pass();
  EXPECT_EQ(state.coins, 11);

  mouseOver(1, 1);  // slid onto bet one with the button still held
  pass();
  EXPECT_EQ(state.bet, 0);
  mouseOver(1, 0);  // a release is recorded without firing
  pass();
  EXPECT_EQ(state.bet, 0);
  mouseOver(1, 1);
  pass();
  EXPECT_EQ(state.bet, 1);
  EXPECT_EQ(state.coins, 10);
}

TEST_F(Controls, PressOutsideDraggedOntoAButtonFiresOnArrival) {
  // A button without a callback does not record the bits.
  Button plain = createButton(9, 0, 0, 100, 100, nullptr);
  mouse(50, 50, 1);
  updateButton(plain, panel.lastButtons, &state);
  // The pointer is off the panel here, so the press goes unrecorded and lastButtons stays 0;
  // arriving on the coin button then counts as a change from 0 to 1.
  pass();
  EXPECT_EQ(state.coins, 10);
  mouseOver(0, 1);
  pass();
  EXPECT_EQ(state.coins, 11);
}

// The bits go 1, 3, 2, 3. Each change that leaves the left bit set inserts a coin, so the coins
// run 11, 12, 12, 13.
TEST_F(Controls, RightButtonWhileLeftIsHeldFiresAgain) {
  mouseOver(0, 1);
  pass();
  mouseOver(0, 3);
  pass();
  EXPECT_EQ(state.coins, 12);
  mouseOver(0, 2);  // left released, right held: recorded, not fired
  pass();
  EXPECT_EQ(state.coins, 12);
  mouseOver(0, 3);
  pass();
  EXPECT_EQ(state.coins, 13);
}

TEST_F(Controls, KeyAndClickForTheSameActionActOnce) {
  key(kInsertCoinKey, true);
  mouseOver(0, 1);
  pass();
  EXPECT_EQ(state.coins, 11);
  EXPECT_EQ(state.coinsSpent, 1);
  // The key was latched in that pass even though the click alone would do.
  mouseOver(0, 0);
  pass();
  EXPECT_EQ(state.coins, 11);

  key(kBetOneKey, true);
  mouseOver(1, 1);
  pass();
  EXPECT_EQ(state.bet, 1);
  EXPECT_EQ(state.coins, 10);
}

// Bet max buys only what is missing up to 3, yet asks for three coins in hand: 5 coins at bet 1
// become 3 coins at bet 3, while 2 coins at bet 2 stay as they are although one coin would fill
// the bet.
TEST_F(Controls, BetOneAndBetMaxConditions) {
  struct Case {
    int32_t coins, bet, scancode, coinsAfter, betAfter;
  };
  const Case cases[] = {
      {2, 2, kBetMaxKey, 2, 2},  // bet max needs three coins in hand
      {2, 2, kBetOneKey, 1, 3},  {5, 1, kBetMaxKey, 3, 3}, {3, 0, kBetMaxKey, 0, 3}, {0, 0, kBetOneKey, 0, 0},
      {4, 3, kBetOneKey, 4, 3},  {4, 3, kBetMaxKey, 4, 3}, {1, 0, kBetOneKey, 0, 1}, {0, 0, kBetMaxKey, 0, 0},
  };
  for (const Case& c : cases) {
    state.coins = c.coins;
    state.bet = c.bet;
    state.betLines = c.bet;
    tap(c.scancode);
    EXPECT_EQ(state.coins, c.coinsAfter) << c.coins << " coins, bet " << c.bet << ", key " << c.scancode;
    EXPECT_EQ(state.bet, c.betAfter) << c.coins << " coins, bet " << c.bet << ", key " << c.scancode;
    EXPECT_EQ(state.betLines, c.betAfter);
  }
}

// The press is used up even though there was no coin to bet, so a coin that arrives while the key
// is down does not turn into a bet.
TEST_F(Controls, BetKeyPressedInVainStaysLatched) {
  state.coins = 0;
  key(kBetOneKey, true);
  pass();
  EXPECT_EQ(state.bet, 0);
  tap(kInsertCoinKey);  // a coin arrives while F2 is still held
  EXPECT_EQ(state.coins, 1);
  EXPECT_EQ(state.bet, 0);
  key(kBetOneKey, false);
  pass();
  tap(kBetOneKey);
  EXPECT_EQ(state.bet, 1);
}

TEST_F(Controls, HelpKeyRestartsTheCardOnEachPress) {
  key(kHelpKey, true);
  pass();
  EXPECT_EQ(state.helpShownAt, 500.0);
  testSetClock(503.0);
  pass();
  EXPECT_EQ(state.helpShownAt, 500.0) << "held, not pressed again";
  key(kHelpKey, false);
  pass();
  tap(kHelpKey);
  EXPECT_EQ(state.helpShownAt, 503.0);
}

TEST_F(Controls, SpinWithoutABetDoesNothing) {
  tap(kSpinKey);
  mouseOver(3, 1);
  pass();
  EXPECT_EQ(state.flagReelsIdle, 1);
  EXPECT_EQ(state.coinsSpent, 0);
  EXPECT_TRUE(state.tickerText.empty());
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(Controls, DuringASpinBetsAreIgnoredAndCoinsStillGoIn) {
  spinInProgress();
  const int32_t coins = state.coins;
  tap(kBetOneKey);
  tap(kBetMaxKey);
  mouseOver(1, 1);
  pass();
  mouseOver(2, 0);
  pass();
  mouseOver(2, 1);
  pass();
  EXPECT_EQ(state.bet, 1);
  EXPECT_EQ(state.coins, coins);
  tap(kInsertCoinKey);
  EXPECT_EQ(state.coins, coins + 1);
  // One for the bet booked by startSpin, one for the coin just inserted.
  EXPECT_EQ(state.coinsSpent, 2);

  // Dropped, not deferred: nothing happens once the spin is over.
  state.flagReelsIdle = 1;
  mouseAway();
  pass();
  EXPECT_EQ(state.bet, 1);
}

// The key's latch is kept up to date even while no stop is armed, so only a press made after the
// arming stops the reel.
TEST_F(Controls, SpinKeyStopsOnlyOnceTheStopIsArmed) {
  spinInProgress();
  key(kSpinKey, true);
  pass();
  EXPECT_EQ(state.flagSpinClicked, 0);
  state.flagStopArmed = 1;
  pass();  // still held from before the arming
  EXPECT_EQ(state.flagSpinClicked, 0);
  key(kSpinKey, false);
  pass();
  EXPECT_TRUE(trace.lines.empty());
  key(kSpinKey, true);
  pass();
  EXPECT_EQ(state.flagSpinClicked, 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"GameState.flagSpinClicked = 1"}));

  state.flagSpinClicked = 0;
  mouseOver(3, 1);
  pass();
  EXPECT_EQ(state.flagSpinClicked, 1);
}

class SpinKey : public Controls, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SpinKey, StartsASpinAndStopsAnArmedReel) {
  state.bet = 1;
  tap(GetParam());
  ASSERT_EQ(state.flagReelsIdle, 0) << "no spin";
  tap(GetParam());
  EXPECT_EQ(state.flagSpinClicked, 0) << "stopped before the stop was armed";
  state.flagStopArmed = 1;
  tap(GetParam());
  EXPECT_EQ(state.flagSpinClicked, 1);
}

INSTANTIATE_TEST_SUITE_P(F4SpaceEnter, SpinKey, ::testing::Values(kSpinKey, kSpinSpaceKey, kSpinEnterKey));

TEST_F(Controls, AltEnterIsNotASpin) {
  state.bet = 1;
  key(Key::Alt, true);
  tap(kSpinEnterKey);
  EXPECT_EQ(state.flagReelsIdle, 1);
  // Alt let go with Enter still held: the press was seen, so nothing follows.
  key(kSpinEnterKey, true);
  pass();
  key(Key::Alt, false);
  pass();
  EXPECT_EQ(state.flagReelsIdle, 1);
}

// A quick chord (xdotool key alt+Return): Alt is let go before the rules read
// the Enter, but the Enter went down with Alt held, so it is no SPIN.
TEST_F(Controls, QuickAltEnterChordIsNotASpin) {
  state.bet = 1;
  key(Key::Alt, true);
  key(kSpinEnterKey, true);
  key(Key::Alt, false);
  pass();
  key(kSpinEnterKey, false);
  pass();
  EXPECT_EQ(state.flagReelsIdle, 1) << "Alt+Enter spun";
  // A plain Enter after it spins again.
  tap(kSpinEnterKey);
  EXPECT_EQ(state.flagReelsIdle, 0) << "Enter without Alt did not spin";
}

TEST_F(Controls, SpinKeysPressedTogetherActOnce) {
  spinInProgress();
  state.flagStopArmed = 1;
  key(kSpinKey, true);
  key(kSpinSpaceKey, true);
  key(kSpinEnterKey, true);
  pass();
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"GameState.flagSpinClicked = 1"}));
  // Each latch was set in that pass: releasing one key and keeping the others
  // down does not count again.
  key(kSpinKey, false);
  pass();
  EXPECT_EQ(trace.lines.size(), 1u);
}

// The rules act in the order coin, bet, spin, and each sees the result of the one before. In the
// second half the inserted coin makes 2 into the 3 that bet max needs, all three are bet and the
// spin starts; coinsSpent goes 1 + 1 + 3 = 5.
TEST_F(Controls, SeveralKeysInOnePassActInOrder) {
  state.coins = 0;
  key(kInsertCoinKey, true);
  key(kBetOneKey, true);
  pass();
  EXPECT_EQ(state.coins, 0);
  EXPECT_EQ(state.bet, 1);
  EXPECT_EQ(state.coinsSpent, 1);
  key(kInsertCoinKey, false);
  key(kBetOneKey, false);
  pass();

  state.coins = 2;
  state.bet = 0;
  key(kInsertCoinKey, true);
  key(kBetMaxKey, true);
  key(kSpinKey, true);
  pass();
  EXPECT_EQ(state.coins, 0);
  EXPECT_EQ(state.bet, 3);
  EXPECT_EQ(state.flagReelsIdle, 0);
  EXPECT_EQ(state.coinsSpent, 5);
  EXPECT_EQ(tickerMessages(state), (std::vector<std::string>{"", "You've Spent 5 Coins"}));
}

// Unlike a press with no coin to bet, a bet key pressed during a spin is not used up: it acts in
// the first pass that finds the reels idle. The last updateReels clears the bet to 0, and the
// pass() in the same round raises it to 1.
TEST_F(Controls, BetKeyHeldThroughTheEndOfASpinRaisesTheBetOnceThen) {
  state.coins = 5;
  tap(kBetOneKey);
  tap(kSpinKey);
  ASSERT_EQ(state.flagReelsIdle, 0);
  key(kBetOneKey, true);
  for (int32_t tick = 0; tick < 5000 && state.flagReelsIdle == 0; ++tick) {
    updateReels(state);
    EXPECT_EQ(state.bet, state.flagReelsIdle ? 0 : 1);
    // An armed stop is answered with a press of the spin button.
    mouseOver(3, state.flagStopArmed ? tick % 2 : 0);
    pass();
  }
  ASSERT_EQ(state.flagReelsIdle, 1);
  const int32_t coins = state.coins;
  EXPECT_EQ(state.bet, 1);
  pass();
  pass();
  EXPECT_EQ(state.bet, 1);
  EXPECT_EQ(state.coins, coins);
}

// The value is the largest int32_t. Inserting a coin and booking a bet of 3 must both hold at that
// limit, since signed overflow is undefined.
TEST_F(Controls, CoinsStopAtTheTopOfTheirRange) {
  state.coins = 2147483647;
  state.coinsSpent = 2147483647;
  tap(kInsertCoinKey);
  EXPECT_EQ(state.coins, 2147483647);
  EXPECT_EQ(state.coinsSpent, 2147483647);
  state.bet = 3;
  startSpin(state);
  EXPECT_EQ(state.coinsSpent, 2147483647);
}

}  // namespace
