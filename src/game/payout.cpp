#include "game/payout.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx.h"

namespace {

struct FixedPrize {
  const char* run;
  int32_t prize;  // -1: the jackpot
};

// Tested in this order; a later match overwrites an earlier one, so the
// longest run of the letter decides.
constexpr FixedPrize kFixedPrizes[] = {
    {"BBB", 31},  {"BBBB", 314}, {"BBBBB", 3141}, {"DDD", 99},   {"DDDD", 999},
    {"DDDDD", -1}, {"JJJ", 27},  {"JJJJ", 271},   {"JJJJJ", 2718},
};

struct Multiplier {
  char letter;
  int32_t factor;
};

constexpr Multiplier kMultipliers[] = {
    {'A', 9}, {'C', 3}, {'E', 5}, {'F', 6}, {'G', 1}, {'H', 2}, {'I', 7},
};

constexpr int32_t kJackpotStart = 1000;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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

  for (const FixedPrize& fixed : kFixedPrizes) {
    if (!contains(combination, fixed.run)) continue;
    if (fixed.prize < 0) {
      state.lastWin = state.jackpot;
      state.jackpot = kJackpotStart;
    } else {
      state.lastWin = fixed.prize;
    }
  }

  if (state.lastWin == 0) {
    char runLetter = 0;
    int32_t runLength = 0;
    for (char letter = 'A'; letter <= 'J' && runLength == 0; ++letter) {
      for (int32_t length = 5; length >= 3; --length) {
        if (contains(combination, std::string(static_cast<size_t>(length), letter))) {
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
    } else if (contains(combination, "D")) {
      state.lastWin = state.bet;
    }
  }

  debugTrace("Winnings=" + std::to_string(state.lastWin));
  return state.lastWin;
}
