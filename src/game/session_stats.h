// How this session is going, kept by the rules as it is played: the
// statistics card shows it.
#pragma once

#include <array>
#include <cstdint>

#include "game/pay_table.h"

struct SessionStats {
  double startedAt = 0.0;  // clock seconds the game started
  int64_t spins = 0;
  int64_t coinsBet = 0;
  int64_t coinsWon = 0;
  int32_t biggestWin = 0;
  // By the spin's bet (index 1 to kMaxBet), for the return so far.
  std::array<int64_t, kMaxBet + 1> coinsBetAt{};
  std::array<int64_t, kMaxBet + 1> coinsWonAt{};
};

// A spin of this bet started / paid out.
void countSpin(SessionStats& stats, int32_t bet);
void countWin(SessionStats& stats, int32_t bet, int32_t coins);
// Coins won for each coin bet so far at this bet (all bets for 0); 0 before
// any spin.
double returnSoFar(const SessionStats& stats, int32_t bet);
