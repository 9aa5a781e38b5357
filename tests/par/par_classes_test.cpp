/*
 * Checks two helpers of the pay report on literal inputs: naming the pay class of a reel
 * combination, and reading a comma-separated list of delays.
 */
#include <string>

#include <gtest/gtest.h>

#include "par_report.h"
#include "par_sim.h"

namespace {

struct ClassCase {
  const char* combination;
  const char* name;
};

TEST(PayClass, LongestRunThenLoneD) {
  // A run of three outranks a D beside it, so AAAD is three A, while the split pairs of EEDEE
  // leave only the D.
  const ClassCase cases[] = {
      {"BBB", "three B"},         {"ABBBB", "four B"},   {"DDDDD", "five D (jackpot)"}, {"CEEEF", "three E"},
      {"EEDEE", "lone D"},        {"AAAD", "three A"},   {"AAJAA", "no win"},           {"@@@", "no win"},
      {"@@@D", "lone D"},         {"JJJJJ", "five J"},   {"HIIII", "four I"},           {"DDD", "three D"},
  };
  for (const ClassCase& c : cases) EXPECT_EQ(payClassName(payClassOf(c.combination)), c.name) << c.combination;
  EXPECT_EQ(payClassOf("DDDDD"), kJackpotClass);
}

TEST(DelayList, ParsesSecondsAndRejectsJunk) {
  // The old 9.0 must vanish: a good list replaces the contents.
  std::vector<double> delays = {9.0};
  ASSERT_TRUE(parseDelayList("0,0.5,2", delays));
  EXPECT_EQ(delays, (std::vector<double>{0.0, 0.5, 2.0}));
  ASSERT_TRUE(parseDelayList("", delays));
  EXPECT_TRUE(delays.empty());
  for (const char* bad : {"a", "1,,2", "-1", "0.5s", "1,"}) {
    // A rejected list must leave the caller's values untouched.
    std::vector<double> kept = {1.0};
    EXPECT_FALSE(parseDelayList(bad, kept)) << bad;
    EXPECT_EQ(kept, std::vector<double>{1.0}) << bad;
  }
}

}  // namespace
