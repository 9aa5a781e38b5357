/*
 * Watches spins from outside the rules and decides when the game may end. followSpins compares the
 * idle flag with the one it saw last time, so it must run after each rules tick to catch both the
 * start and the end of a spin. quitWanted runs on every input pass and keeps the pending question
 * in aids.askingToQuit.
 */
#include "app/play_aids.h"

#include <algorithm>
#include <string>

#include "game/controls.h"
#include "game/payout.h"
#include "game/key_bindings.h"
#include "platform/gfx.h"
#include "platform/keys.h"

namespace {

// Any other key of the machine (or a click) answers "no" to the question.
bool answeredNo(GameState& state) {
  bool pressed = false;
  for (const NamedKey& key : kNamedKeys) {
    if (key.scancode == kQuitKey || key.scancode == kSpinEnterKey) continue;
    // The latch is polled before the || so that every key's latch is updated, even after a press
    // was found.
    pressed = keyPressedOnce(state.keyLatches, key.scancode) || pressed;
  }
  GfxMouseState mouse;
  return pressed || (gfxMouse(&mouse) != 0 && (mouse.buttons & 1) != 0);
}

}  // namespace

void followSpins(PlayAids& aids, GameState& state, const Settings& settings) {
  // A spin has just started: its bet is noted while state still holds it, and the last win's marks
  // are cleared.
  if (aids.wasIdle != 0 && state.flagReelsIdle == 0) {
    aids.lastSpinBet = state.bet;
    aids.paid = PaidReels{};
  }
  const bool spinOver = aids.wasIdle == 0 && state.flagReelsIdle != 0;
  aids.wasIdle = state.flagReelsIdle;
  if (!spinOver) return;
  if (state.lastWin > 0) {
    // The spin's own bet: the rules have taken it back to 0 by now.
    std::string counted;
    for (int32_t reel = 0; reel < countedReels(aids.lastSpinBet); ++reel) counted += stopLetter(state.reelPos[reel]);
    aids.paid = paidReelsFor(counted);
  }
  if (!optionOn(settings, Option::KeepBet)) return;
  // Bets again coin by coin up to the last spin's bet, stopping early when a coin is refused.
  while (state.bet < aids.lastSpinBet && betOneCoin(state)) {
  }
}

bool quitWanted(PlayAids& aids, GameState& state, const Settings& settings) {
  const bool escape = keyPressedOnce(state.keyLatches, kQuitKey);
  // The close request is taken before the option is checked, so an ignored one does not linger.
  const bool close = gfxTakeCloseRequest() && optionOn(settings, Option::CloseEndsGame);
  if (!optionOn(settings, Option::ConfirmEscape)) return escape || close;
  if (aids.askingToQuit) {
    if (escape || close || keyPressedOnce(state.keyLatches, kSpinEnterKey)) return true;
    if (answeredNo(state)) aids.askingToQuit = false;
    return false;
  }
  if (!escape && !close) return false;
  // A bet counts as in hand only while the reels rest: with 0 coins and a bet of 3, the question
  // comes up at rest, but mid-spin the game quits at once.
  const int32_t inHand = state.coins + (state.flagReelsIdle != 0 ? state.bet : 0);
  if (inHand <= 0) return true;
  aids.askingToQuit = true;
  return false;
}
