/*
 * Checks the payout rules in two ways: against hand-picked rows, and against a second, separately
 * written reckoning over every possible stop of the five reels. In both, setReels places the
 * letters and evaluatePayout works from the bet and jackpot in the state, writing the last win
 * and, for five D's at bet 3, the restarted jackpot. Further cases tie the reels marked by
 * paidReelsFor to the coins winFor pays.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "game/pay_table.h"
#include "game/payout.h"
#include "game/rules_support.h"
#include "platform/testing/test_hooks.h"

namespace {

struct PayCase {
  const char* reels;  // five letters, '@' the code-64 letter
  int32_t bet;
  int32_t expectedWin;
  int32_t jackpotAfter;  // the jackpot starts at 4321 in every case
};

// GoogleTest finds this overload by argument type and uses it to show a failing row as letters and
// bet instead of raw bytes.
void PrintTo(const PayCase& c, std::ostream* out) { *out << c.reels << " bet " << c.bet; }

// Differs from 1000, the value the jackpot restarts at, so a restart cannot be mistaken for an
// untouched jackpot.
constexpr int32_t kJackpotBefore = 4321;

class PayTable : public ::testing::TestWithParam<PayCase> {};

TEST_P(PayTable, PaysAndTraces) {
  const PayCase& c = GetParam();
  GameState state;
  setReels(state, c.reels);
  state.bet = c.bet;
  state.jackpot = kJackpotBefore;
  state.lastWin = -7;  // must be overwritten even when nothing is won
  TraceCapture trace;

  EXPECT_EQ(evaluatePayout(state), c.expectedWin);
  EXPECT_EQ(state.lastWin, c.expectedWin);
  EXPECT_EQ(state.jackpot, c.jackpotAfter);
  // The trace names only the letters that count, bet + 2 of them: BBBAC at bet 1 is traced as
  // "Combo BBB".
  const std::string combination = std::string(c.reels).substr(0, static_cast<size_t>(countedReels(c.bet)));
  // Stops here on a wrong count, since the next two lines index into the list.
  ASSERT_EQ(trace.lines.size(), 2u);
  EXPECT_EQ(trace.lines[0], "Combo " + combination);
  EXPECT_EQ(trace.lines[1], "Winnings=" + std::to_string(c.expectedWin));
}

constexpr int32_t J = kJackpotBefore;

INSTANTIATE_TEST_SUITE_P(
    Rules, PayTable,
    ::testing::Values(
        // Fixed prizes, three, four and five in a row, independent of the bet.
        PayCase{"BBBJJ", 1, 31, J}, PayCase{"BBBAC", 3, 31, J}, PayCase{"BBBBA", 2, 314, J},
        PayCase{"ABBBB", 2, 31, J}, PayCase{"ABBBB", 3, 314, J}, PayCase{"BBBBB", 3, 3141, J},
        PayCase{"BBBBB", 1, 31, J}, PayCase{"BBBBB", 2, 314, J},
        PayCase{"DDDAC", 1, 99, J}, PayCase{"DDDAC", 3, 99, J}, PayCase{"ADDDD", 3, 999, J},
        PayCase{"DDDDA", 2, 999, J}, PayCase{"DDDDA", 3, 999, J},
        PayCase{"JJJ@@", 1, 27, J}, PayCase{"CJJJ@", 3, 27, J}, PayCase{"JJJJC", 2, 271, J},
        PayCase{"JJJJJ", 3, 2718, J},
        // Five D's: the jackpot as it stands, which then starts again at 1000.
        PayCase{"DDDDD", 3, J, 1000},
        PayCase{"DDDDD", 2, 999, J}, PayCase{"DDDDD", 1, 99, J},
        // Multiplied letters.
        PayCase{"GGGGG", 3, 9, J}, PayCase{"IIIIA", 2, 28, J}, PayCase{"AAABC", 1, 9, J},
        PayCase{"AAAAA", 3, 81, J}, PayCase{"HHHHB", 3, 12, J}, PayCase{"FFFAB", 2, 12, J},
        // A run in the middle counts; a D beside a run adds nothing.
        PayCase{"CEEEF", 3, 15, J}, PayCase{"AAADB", 3, 27, J}, PayCase{"DCCCD", 3, 9, J},
        // No run: any D among the counted reels gives the bet back, one D or two.
        PayCase{"EEDEE", 3, 3, J}, PayCase{"ADBCE", 1, 1, J}, PayCase{"DDABC", 2, 2, J},
        PayCase{"ABCDE", 1, 0, J}, PayCase{"ABCED", 2, 0, J}, PayCase{"ABCED", 3, 3, J},
        // Letters beyond the counted reels are ignored.
        PayCase{"AAJAA", 1, 0, J}, PayCase{"ABAAA", 2, 0, J}, PayCase{"JJBJJ", 3, 0, J},
        // The code-64 letter is never a run, but a D still pays beside it.
        PayCase{"@@@AB", 1, 0, J}, PayCase{"@@@@@", 3, 0, J}, PayCase{"@@@DA", 2, 2, J},
        PayCase{"@@@AD", 2, 0, J}, PayCase{"@@@AD", 3, 3, J}));

// Resting positions are 85 apart and the letter code is 64 plus the position over 85: 850 / 85 =
// 10 gives code 74, 'J'.
TEST(StopLetter, CodeOfEveryRestingPosition) {
  EXPECT_EQ(stopLetter(0), '@');
  EXPECT_EQ(stopLetter(85), 'A');
  EXPECT_EQ(stopLetter(340), 'D');
  EXPECT_EQ(stopLetter(765), 'I');
  EXPECT_EQ(stopLetter(850), 'J');
}

TEST(SpinCombination, CutToBetPlusTwoLetters) {
  GameState state;
  setReels(state, "ABCDE");
  state.bet = 1;
  EXPECT_EQ(spinCombination(state), "ABC");
  state.bet = 2;
  EXPECT_EQ(spinCombination(state), "ABCD");
  state.bet = 3;
  EXPECT_EQ(spinCombination(state), "ABCDE");
}

// The pay table written per length, as the player reads it on the help card.
struct Prize {
  bool timesBet;
  // -1 marks the prize that is the current jackpot, not a fixed number of coins.
  int32_t byLength[3];  // three, four, five in a row
};

// Has no entry for '@', which is how expectedPayout knows that a run of it pays nothing.
const std::map<char, Prize>& printedPayTable() {
  static const std::map<char, Prize> table = {
      {'A', {true, {9, 18, 27}}},   {'B', {false, {31, 314, 3141}}}, {'C', {true, {3, 6, 9}}},
      {'D', {false, {99, 999, -1}}}, {'E', {true, {5, 10, 15}}},     {'F', {true, {6, 12, 18}}},
      {'G', {true, {1, 2, 3}}},     {'H', {true, {2, 4, 6}}},        {'I', {true, {7, 14, 21}}},
      {'J', {false, {27, 271, 2718}}},
  };
  return table;
}

// Longest stretch of one letter on the counted reels, looked up in the table.
int32_t expectedPayout(const std::string& letters, int32_t bet, int32_t jackpot) {
  const size_t counted = static_cast<size_t>(countedReels(bet));
  char bestLetter = 0;
  int32_t bestLength = 0;
  // Takes one whole run per pass. The inner loop first compares a letter with itself, so end moves
  // past start and the loop ends.
  for (size_t start = 0; start < counted;) {
    size_t end = start;
    while (end < counted && letters[end] == letters[start]) ++end;
    const int32_t length = static_cast<int32_t>(end - start);
    // On equal lengths the earlier run stays. That cannot change a prize, because five reels have
    // no room for two runs of three. For @@@DA at bet 2 the '@' run is skipped and the best length
    // is 1, so the D rule below decides.
    if (length > bestLength && printedPayTable().count(letters[start])) {
      bestLength = length;
      bestLetter = letters[start];
    }
    start = end;
  }
  if (bestLength >= 3) {
    const Prize& prize = printedPayTable().at(bestLetter);
    // The length is 3 to 5 here, as at most five reels count, so the index stays within 0 to 2.
    const int32_t value = prize.byLength[bestLength - 3];
    if (value < 0) return jackpot;
    // AAADB at bet 3 has three A's: 9 * 3 = 27. BBBAC at the same bet stays at 31.
    return prize.timesBet ? value * bet : value;
  }
  // Reached only without a paying run. One D or several return the bet once, and a D beyond the
  // counted reels does not help: ABCED pays 0 at bet 2 and 3 at bet 3.
  return letters.substr(0, counted).find('D') != std::string::npos ? bet : 0;
}

TEST(PayTableEnumeration, EveryOutcomeOfEveryBetMatchesThePrintedTable) {
  // evaluatePayout traces on each call, so the lines of nearly half a million calls are dropped
  // here; the empty sink set after the loops ends that.
  testSetTraceSink([](const std::string&) {});
  GameState state;
  std::string letters(5, ' ');
  int32_t mismatches = 0;
  for (int32_t bet = 1; bet <= 3; ++bet) {
    for (int32_t outcome = 0; outcome < 161051; ++outcome) {
      int32_t rest = outcome;
      for (int32_t reel = 0; reel < kReelCount; ++reel) {
        // Reads the outcome as a base-11 number, one digit per reel with the lowest first, giving
        // codes 64 to 74. Outcome 12 has the digits 1, 1, 0, 0, 0 and becomes AA@@@.
        letters[reel] = static_cast<char>(64 + rest % 11);
        rest /= 11;
      }
      setReels(state, letters);
      state.bet = bet;
      // Changes with each outcome, so paying a stale jackpot would show. DDDDD is outcome 64420
      // and has to pay 65420 at bet 3.
      const int32_t jackpot = 1000 + outcome;
      state.jackpot = jackpot;
      const int32_t want = expectedPayout(letters, bet, jackpot);
      const int32_t got = evaluatePayout(state);
      const int32_t jackpotWant = (bet == 3 && letters == "DDDDD") ? 1000 : jackpot;
      if (got != want || state.lastWin != want || state.jackpot != jackpotWant) {
        // Only the first ten mismatches are printed, but all are counted for the check at the end.
        if (++mismatches <= 10)
          ADD_FAILURE() << letters << " bet " << bet << ": paid " << got << ", table says " << want
                        << ", jackpot " << state.jackpot;
      }
    }
  }
  testSetTraceSink({});
  EXPECT_EQ(mismatches, 0);
}

// Bit 0 is the leftmost reel, so the run in BCCCC gives 0b11110. Without a run each D is marked,
// as in ADCDE with 0b01010; in DDAAA the run wins and the D's stay unmarked.
TEST(PaidReels, TheRunOrTheLettersThatReturnTheBet) {
  struct Case {
    const char* combination;
    uint32_t reels;
    bool betReturned;
  };
  const Case cases[] = {
      {"AAABC", 0b00111, false}, {"BCCCC", 0b11110, false}, {"GHHHG", 0b01110, false},
      {"DDDDD", 0b11111, false}, {"ADCDE", 0b01010, true},  {"CDC", 0b010, true},
      {"ABCEF", 0, false},       {"@@@@@", 0, false},       {"DDAAA", 0b11100, false},
  };
  for (const Case& c : cases) {
    const PaidReels paid = paidReelsFor(c.combination);
    EXPECT_EQ(paid.reels, c.reels) << c.combination;
    EXPECT_EQ(paid.betReturned, c.betReturned) << c.combination;
  }
}

TEST(PaidReels, MarkSomethingExactlyWhenTheCombinationPays) {
  std::string letters(5, ' ');
  for (int32_t outcome = 0; outcome < 161051; ++outcome) {
    int32_t rest = outcome;
    for (int32_t reel = 0; reel < kReelCount; ++reel) {
      letters[reel] = static_cast<char>(64 + rest % 11);
      rest /= 11;
    }
    for (int32_t bet = 1; bet <= 3; ++bet) {
      const std::string counted = letters.substr(0, static_cast<size_t>(bet + 2));
      const Win win = winFor(counted, bet, 1000);
      const PaidReels paid = paidReelsFor(counted);
      ASSERT_EQ(paid.reels != 0, win.coins > 0) << counted;
      // No bit may lie beyond the counted letters: with three of them the mask stays below 8.
      ASSERT_LT(paid.reels, 1u << counted.size()) << counted;
      // A win equal to the bet is not proof of a returned bet: GGG at bet 1 pays 1 * 1 = 1 as a
      // run, so the run length has to be checked too.
      ASSERT_EQ(paid.betReturned, win.coins == bet && longestPayingRun(counted).length < 3) << counted;
    }
  }
}

}  // namespace
