#include "game/payout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gfx.h"

namespace {

struct FixedPrize {
  char letter;
  int32_t length;
  int32_t prize;  // -1: the jackpot
};

// Tested in this order; a later match overwrites an earlier one, so the
// longest run of the letter decides.
constexpr FixedPrize kFixedPrizes[] = {
    {'B', 3, 31}, {'B', 4, 314}, {'B', 5, 3141}, {'D', 3, 99}, {'D', 4, 999},
    {'D', 5, -1}, {'J', 3, 27},  {'J', 4, 271},  {'J', 5, 2718},
};

struct Multiplier {
  char letter;
  int32_t factor;
};

constexpr Multiplier kMultipliers[] = {
    {'A', 9}, {'C', 3}, {'E', 5}, {'F', 6}, {'G', 1}, {'H', 2}, {'I', 7},
};

constexpr int32_t kJackpotStart = 1000;

// Longest stretch of each character in the combination: the combination holds
// n copies of a letter in a row exactly when that letter's longest run is n or
// more, which answers every substring test of the rules in one pass.
struct Runs {
  std::array<int32_t, 256> longest{};

  explicit Runs(const std::string& combination) {
    int32_t length = 0;
    for (size_t i = 0; i < combination.size(); ++i) {
      length = (i > 0 && combination[i] == combination[i - 1]) ? length + 1 : 1;
      int32_t& best = longest[static_cast<unsigned char>(combination[i])];
      best = std::max(best, length);
    }
  }
  bool has(char letter, int32_t length) const { return longest[static_cast<unsigned char>(letter)] >= length; }
};

}  // namespace

char stopLetter(int32_t reelPosition) {
  return static_cast<char>(std::lround(reelPosition / 85.0 + 64.0));
}

std::string spinCombination(const GameState& state) {
  std::string letters(kReelCount, ' ');
  for (int32_t reel = 0; reel < kReelCount; ++reel) letters[reel] = stopLetter(state.reelPos[reel]);
  return letters.substr(0, static_cast<size_t>(std::clamp(state.bet + 2, 0, kReelCount)));
}

int32_t evaluatePayout(GameState& state) {
  state.lastWin = 0;
  const std::string combination = spinCombination(state);
  debugTrace("Combo " + combination);
  const Runs runs(combination);

  for (const FixedPrize& fixed : kFixedPrizes) {
    if (!runs.has(fixed.letter, fixed.length)) continue;
    if (fixed.prize < 0) {
      state.lastWin = state.jackpot;
      state.jackpot = kJackpotStart;
    } else {
      state.lastWin = fixed.prize;
    }
  }

  if (state.lastWin == 0) {
    // First letter from A to J with five, then four, then three in a row.
    char runLetter = 0;
    int32_t runLength = 0;
    for (char letter = 'A'; letter <= 'J' && runLength == 0; ++letter) {
      for (int32_t length = 5; length >= 3; --length) {
        if (runs.has(letter, length)) {
          runLetter = letter;
          runLength = length;
          break;
        }
      }
    }
    if (runLength > 0) {
      for (const Multiplier& multiplier : kMultipliers) {
        if (multiplier.letter == runLetter) {
          state.lastWin = state.bet * multiplier.factor * (runLength - 2);
          break;
        }
      }
    } else if (runs.has('D', 1)) {
      state.lastWin = state.bet;
    }
  }

  debugTrace("Winnings=" + std::to_string(state.lastWin));
  return state.lastWin;
}
