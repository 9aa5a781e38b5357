/*
 * Tallies bets and wins for the whole session and separately for each valid bet, then derives the
 * return from those sums.
 */
#include "game/session_stats.h"

namespace {

bool validBet(int32_t bet) { return bet >= 1 && bet <= kMaxBet; }

}  // namespace

void countSpin(SessionStats& stats, int32_t bet) {
  ++stats.spins;
  stats.coinsBet += bet;
  // Any other bet still counts in the totals, but must not index the array.
  if (validBet(bet)) stats.coinsBetAt[static_cast<size_t>(bet)] += bet;
}

void countWin(SessionStats& stats, int32_t bet, int32_t coins) {
  stats.coinsWon += coins;
  if (coins > stats.biggestWin) stats.biggestWin = coins;
  if (validBet(bet)) stats.coinsWonAt[static_cast<size_t>(bet)] += coins;
}

double returnSoFar(const SessionStats& stats, int32_t bet) {
  const int64_t staked = bet == 0 ? stats.coinsBet : validBet(bet) ? stats.coinsBetAt[static_cast<size_t>(bet)] : 0;
  const int64_t won = bet == 0 ? stats.coinsWon : validBet(bet) ? stats.coinsWonAt[static_cast<size_t>(bet)] : 0;
  // Converted before dividing, so 30 won on 40 bet gives 0.75, not 0.
  return staked > 0 ? static_cast<double>(won) / static_cast<double>(staked) : 0.0;
}
