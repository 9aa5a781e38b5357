// What the symbols pay, and the one statement of the rule that picks the
// prize: the longest run of one paying letter on the counted reels.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kMaxBet = 3;
constexpr int32_t kReelsCountedBeyondBet = 2;
// Reels a bet counts, from the left: 3, 4 or all 5 for bets 1 to 3. The
// payout, the bet lights and the pay card all read it here.
constexpr int32_t countedReels(int32_t bet) { return bet + kReelsCountedBeyondBet; }
constexpr int32_t kJackpotStart = 1000;
// The letter that pays the bet back when it shows anywhere on a counted reel.
constexpr char kAnyOneLetter = 'D';
// In fixedByLength: five of this letter win the progressive jackpot.
constexpr int32_t kJackpotPrize = -1;
constexpr int32_t kShortestPayingRun = 3;

struct LetterPrize {
  char letter;
  int32_t multiplier;         // n in a row pays bet x multiplier x (n - 2); 0 for fixed prizes
  int32_t fixedByLength[3];   // three, four and five in a row, whatever the bet
};

constexpr LetterPrize kPrizes[] = {
    {'D', 0, {99, 999, kJackpotPrize}}, {'B', 0, {31, 314, 3141}}, {'J', 0, {27, 271, 2718}},
    {'A', 9, {0, 0, 0}},                {'I', 7, {0, 0, 0}},       {'F', 6, {0, 0, 0}},
    {'E', 5, {0, 0, 0}},                {'C', 3, {0, 0, 0}},       {'H', 2, {0, 0, 0}},
    {'G', 1, {0, 0, 0}},
};
constexpr LetterPrize kNoPrize = {0, 0, {0, 0, 0}};

// The letter's prizes; kNoPrize for a letter that pays nothing (the blank).
constexpr const LetterPrize& prizeOf(char letter) {
  for (const LetterPrize& prize : kPrizes)
    if (prize.letter == letter) return prize;
  return kNoPrize;
}

// True for the letters that pay a run.
constexpr bool isPayingLetter(char letter) { return &prizeOf(letter) != &kNoPrize; }

// Coins for n (3 to 5) in a row at this bet; jackpot is what five jackpot
// letters pay at that moment.
constexpr int32_t prizeFor(const LetterPrize& prize, int32_t runLength, int32_t bet, int32_t jackpot) {
  if (prize.multiplier > 0) return bet * prize.multiplier * (runLength - 2);
  const int32_t fixed = prize.fixedByLength[runLength - kShortestPayingRun];
  return fixed == kJackpotPrize ? jackpot : fixed;
}

struct LetterRun {
  char letter = 0;
  int32_t length = 0;
};

// Longest stretch of one paying letter in the combination; on a tie the
// first, which never matters for runs of three or more on five reels.
LetterRun longestPayingRun(const std::string& combination);

struct Win {
  int32_t coins = 0;
  bool jackpot = false;
};

// What the counted letters pay at this bet, the jackpot standing at jackpot.
Win winFor(const std::string& combination, int32_t bet, int32_t jackpot);

// Which reels made a combination pay: the run's, or the letters that only
// return the bet.
struct PaidReels {
  uint32_t reels = 0;        // bit i: reel i paid
  bool betReturned = false;  // nothing but the bet came back
};
PaidReels paidReelsFor(const std::string& combination);
