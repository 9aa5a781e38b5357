/*
 * Reads the resting reels as letters, keeps those the bet counts and stores their prize in
 * lastWin.
 */
#include "game/payout.h"

#include <algorithm>
#include <cmath>

#include "game/pay_table.h"
#include "game/symbols.h"
#include "platform/gfx.h"

char stopLetter(int32_t reelPosition) {
  // Position 170 gives 170 / 85 + 64 = 66, the letter B.
  return static_cast<char>(std::lround(static_cast<double>(reelPosition) / kSymbolHeight + kStopLetterBase));
}

std::string spinCombination(const GameState& state) {
  std::string letters(kReelCount, ' ');
  for (int32_t reel = 0; reel < kReelCount; ++reel) letters[reel] = stopLetter(state.reelPos[reel]);
  // Bet 1 keeps three letters; the clamp holds an out-of-range bet within the five reels.
  return letters.substr(0, static_cast<size_t>(std::clamp(countedReels(state.bet), 0, kReelCount)));
}

int32_t evaluatePayout(GameState& state) {
  const std::string combination = spinCombination(state);
  debugTrace("Combo " + combination);
  const Win win = winFor(combination, state.bet, state.jackpot);
  state.lastWin = win.coins;
  // Reset after winFor has read the old jackpot, so the winner gets the full amount.
  if (win.jackpot) state.jackpot = kJackpotStart;
  debugTrace("Winnings=" + std::to_string(state.lastWin));
  return state.lastWin;
}
