#include "par_sim.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reel_model.h"
#include "stub_generator.h"

namespace {

constexpr int64_t kGapTicks = 60;  // the default player waits 1 s between spins

int64_t delayTicks(double seconds) { return static_cast<int64_t>(std::floor(seconds * 60.0 + 1e-9)); }

RunConfig fixedDelayRun(int32_t bet, int64_t spins, double delaySeconds) {
  RunConfig config;
  config.bet = bet;
  config.spins = spins;
  config.player.reactionSeconds = delaySeconds;
  config.player.jitterMeanSeconds = 0.0;
  return config;
}

struct ChainCase {
  int32_t bet;
  double delaySeconds;
};

// Long chains of stubbed spins: every spin must rest where the reel arithmetic
// puts it from where the last one rested, and pay what the pay table says.
TEST(RunBet, ChainedSpinsRestAndPayAsTheRulesSay) {
  const ChainCase cases[] = {{1, 0.0}, {2, 0.5}, {3, 0.0}, {3, 0.5}, {3, 2.0}};
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "bet " << c.bet << " delay " << c.delaySeconds);
    constexpr int64_t kSpins = 400;
    std::mt19937 source(1234u + static_cast<uint32_t>(c.bet));
    std::vector<double> values;
    for (int64_t i = 0; i < kSpins * 5; ++i) values.push_back(source() / 4294967296.0);
    StubGenerator stub(values);

    std::vector<SpinRecord> records;
    const BetTally tally = runBet(fixedDelayRun(c.bet, kSpins, c.delaySeconds),
                                  [&records](const SpinRecord& record) { records.push_back(record); });
    ASSERT_EQ(records.size(), static_cast<size_t>(kSpins));
    EXPECT_EQ(stub.drawn(), static_cast<size_t>(kSpins * 5));

    std::array<int32_t, 5> positions{};
    int32_t jackpot = 1000;
    int64_t armedSpins = 0;
    int64_t expectedReturn = 0;
    for (int64_t spin = 0; spin < kSpins; ++spin) {
      std::array<float, 5> speeds{};
      for (int32_t reel = 0; reel < 5; ++reel) speeds[reel] = speedFor(values[spin * 5 + reel]);
      jackpot += kGapTicks;
      const ModelSpin model = modelSpin(positions, speeds, delayTicks(c.delaySeconds));
      positions = model.positions;
      const int32_t jackpotAtPay = jackpot + static_cast<int32_t>(model.ticks) - 1;
      const std::string letters = lettersOf(positions);
      const int32_t expected = tablePayout(letters, c.bet, jackpotAtPay);
      jackpot = (c.bet == 3 && letters == "DDDDD" ? 1000 : jackpotAtPay) + 1;

      const SpinRecord& record = records[spin];
      for (int32_t reel = 0; reel < 5; ++reel) {
        ASSERT_EQ(record.stops[reel], positions[reel] / 85) << "spin " << spin << " reel " << reel;
        ASSERT_EQ(record.stoppedByPress[reel], model.pressed[reel]) << "spin " << spin << " reel " << reel;
      }
      ASSERT_EQ(record.payout, expected) << "spin " << spin << " " << letters;
      ASSERT_EQ(record.cycleTicks, kGapTicks + model.ticks) << "spin " << spin;
      ASSERT_EQ(record.combination, letters.substr(0, static_cast<size_t>(c.bet + 2)));
      expectedReturn += expected;
      for (bool pressed : model.pressed) {
        if (pressed) {
          ++armedSpins;
          break;
        }
      }
    }
    EXPECT_EQ(tally.returnedActual, expectedReturn);
    EXPECT_EQ(tally.armedSpins, armedSpins);
    // The chains must reach the armed stop, or the press model went untested.
    EXPECT_GT(armedSpins, kSpins / 10);
  }
}

struct Forced {
  std::array<int32_t, 5> start{};
  std::vector<double> values = std::vector<double>(5, 0.5);
  int64_t spinTicks = 0;
  bool found = false;
};

// Start positions and generator values that bring the reels to rest on the
// target letters, found reel by reel with the reel arithmetic (a reel's stop
// depends only on the reels before it and itself).
Forced forceStops(const std::string& targets, int64_t pressDelay) {
  Forced forced;
  for (int32_t reel = 0; reel < 5; ++reel) {
    bool reelFound = false;
    for (int32_t start = 0; start <= 850 && !reelFound; start += 85) {
      for (int32_t step = 0; step < 1024 && !reelFound; ++step) {
        forced.start[reel] = start;
        forced.values[reel] = (step + 0.5) / 1024.0;
        std::array<float, 5> speeds{};
        for (int32_t i = 0; i < 5; ++i) speeds[i] = speedFor(forced.values[i]);
        const ModelSpin model = modelSpin(forced.start, speeds, pressDelay);
        reelFound = model.positions[reel] == (targets[reel] - 64) * 85;
        forced.spinTicks = model.ticks;
      }
    }
    if (!reelFound) return forced;
  }
  forced.found = true;
  return forced;
}

struct KnownStops {
  const char* letters;
  int32_t bet;
  int32_t payout;  // -1: the jackpot
  const char* payClass;
};

TEST(RunBet, ForcedStopsPayThePayTable) {
  const KnownStops cases[] = {
      {"BBBJJ", 1, 31, "three B"},  {"ABBBB", 2, 31, "three B"},  {"ABBBB", 3, 314, "four B"},
      {"DDDDA", 3, 999, "four D"},  {"GGGGG", 3, 9, "five G"},    {"IIIIH", 2, 28, "four I"},
      {"AAAFC", 1, 9, "three A"},   {"CEEEF", 3, 15, "three E"},  {"EEDEE", 3, 3, "lone D"},
      {"AAADC", 3, 27, "three A"},  {"AAJAA", 1, 0, "no win"},    {"JJJJJ", 3, 2718, "five J"},
      {"BBBBB", 3, 3141, "five B"}, {"DDDDD", 3, -1, "five D (jackpot)"}, {"HDCBA", 2, 2, "lone D"},
  };
  const double delaySeconds = 0.5;
  for (const KnownStops& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letters << " bet " << c.bet);
    const Forced forced = forceStops(c.letters, delayTicks(delaySeconds));
    ASSERT_TRUE(forced.found);
    StubGenerator stub(forced.values);
    RunConfig config = fixedDelayRun(c.bet, 1, delaySeconds);
    config.startPositions = forced.start;
    SpinRecord seen;
    const BetTally tally = runBet(config, [&seen](const SpinRecord& record) { seen = record; });

    EXPECT_EQ(lettersOf({seen.stops[0] * 85, seen.stops[1] * 85, seen.stops[2] * 85, seen.stops[3] * 85,
                         seen.stops[4] * 85}),
              c.letters);
    ASSERT_EQ(seen.cycleTicks, kGapTicks + forced.spinTicks);
    // The jackpot has grown by one per tick since the start: the wait, then
    // every tick of the spin before the paying one.
    const int32_t expected = c.payout >= 0 ? c.payout : 1000 + static_cast<int32_t>(kGapTicks + forced.spinTicks) - 1;
    EXPECT_EQ(seen.payout, expected);
    EXPECT_EQ(payClassName(seen.payClass), c.payClass);
    EXPECT_EQ(tally.hits, c.payout == 0 ? 0 : 1);
    EXPECT_EQ(tally.payAt1000.sum, c.payout >= 0 ? c.payout : 1000);
    EXPECT_EQ(tally.jackpotHits, c.payout < 0 ? 1 : 0);
  }
}

}  // namespace
