/*
 * Turns a combination into coins and into the set of reels that earned them. Both results start
 * from the same longest run, so the amount and the marked reels agree; below three in a row, both
 * fall back to the letter that returns the bet.
 */
#include "game/pay_table.h"

LetterRun longestPayingRun(const std::string& combination) {
  LetterRun best;
  for (size_t start = 0; start < combination.size();) {
    size_t end = start;
    while (end < combination.size() && combination[end] == combination[start]) ++end;
    const int32_t length = static_cast<int32_t>(end - start);
    // A blank run never replaces best, however long: "@@@AA" gives A with length 2.
    if (length > best.length && isPayingLetter(combination[start])) best = {combination[start], length};
    start = end;
  }
  return best;
}

Win winFor(const std::string& combination, int32_t bet, int32_t jackpot) {
  const LetterRun run = longestPayingRun(combination);
  if (run.length >= kShortestPayingRun) {
    const LetterPrize& prize = prizeOf(run.letter);
    // Index 0 to 2 stands for runs of 3 to 5, so a combination must not exceed five letters.
    const bool isJackpot = prize.multiplier == 0 && prize.fixedByLength[run.length - kShortestPayingRun] == kJackpotPrize;
    return {prizeFor(prize, run.length, bet, jackpot), isJackpot};
  }
  if (combination.find(kAnyOneLetter) != std::string::npos) return {bet, false};
  return {};
}

PaidReels paidReelsFor(const std::string& combination) {
  PaidReels paid;
  const LetterRun run = longestPayingRun(combination);
  if (run.length >= kShortestPayingRun) {
    // No longer run of this letter exists, so the first match is the run itself: "ABBBC" starts at
    // 1 and sets bits 1 to 3.
    const size_t start = combination.find(std::string(static_cast<size_t>(run.length), run.letter));
    for (size_t i = start; i < start + static_cast<size_t>(run.length); ++i) paid.reels |= 1u << i;
    return paid;
  }
  for (size_t i = 0; i < combination.size(); ++i) {
    if (combination[i] == kAnyOneLetter) paid.reels |= 1u << i;
  }
  paid.betReturned = paid.reels != 0;
  return paid;
}
