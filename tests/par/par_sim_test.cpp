#include "par_sim.h"

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "stub_generator.h"

namespace {

PlayerModel fixedDelay(double seconds) {
  PlayerModel player;
  player.reactionSeconds = seconds;
  player.jitterMeanSeconds = 0.0;
  return player;
}

SessionConfig session(int32_t bet, int64_t spins, const PlayerModel& player, uint64_t seed, ParEngine engine) {
  SessionConfig config;
  config.bet = bet;
  config.spins = spins;
  config.player = player;
  config.playerSeed = seed;
  config.clockStart = 3600.0 + static_cast<double>(seed % 100000) / 7.0;
  config.engine = engine;
  return config;
}

struct PlayCase {
  int32_t bet;
  PlayerModel player;
  uint64_t seed;
};

const PlayCase kPlayCases[] = {
    {1, PlayerModel{}, 11},     {2, PlayerModel{}, 12},     {3, PlayerModel{}, 13},
    {3, fixedDelay(0.0), 14},  {3, fixedDelay(0.5), 15},  {3, fixedDelay(2.0), 16},
};

// What the game itself traced for one spin.
struct TracedSpin {
  std::array<int32_t, kParReels> stops{};
  std::array<bool, kParReels> pressed{};
  std::string combination;
  int32_t winnings = -1;
};

// Reads the trace: a press line before a reel's "Roll" line means SPIN
// stopped it; "Winnings=" ends the spin.
std::vector<TracedSpin> parseTrace(const std::vector<std::string>& lines) {
  std::vector<TracedSpin> spins(1);
  bool pressSeen = false;
  for (const std::string& line : lines) {
    int reel = 0, stop = 0, winnings = 0;
    char combo[16] = {};
    if (line == "GameState.flagSpinClicked = 1") {
      pressSeen = true;
    } else if (std::sscanf(line.c_str(), "Roll %d Pos %d", &reel, &stop) == 2 && reel >= 0 && reel < kParReels) {
      spins.back().stops[reel] = stop;
      spins.back().pressed[reel] = pressSeen;
      pressSeen = false;
    } else if (std::sscanf(line.c_str(), "Combo %15s", combo) == 1) {
      spins.back().combination = combo;
    } else if (std::sscanf(line.c_str(), "Winnings=%d", &winnings) == 1) {
      spins.back().winnings = winnings;
      spins.emplace_back();
    }
  }
  spins.pop_back();
  return spins;
}

// Every record of a chained session says what the game's own trace lines say
// about that spin: where each reel rested, which reels SPIN stopped, the
// combination and the payout.
TEST(ReferenceSession, RecordsMatchTheGamesOwnTrace) {
  for (const PlayCase& c : kPlayCases) {
    SCOPED_TRACE(testing::Message() << "bet " << c.bet << " reaction " << c.player.reactionSeconds);
    constexpr int64_t kSpins = 400;
    std::vector<std::string> lines;
    std::vector<SpinRecord> records;
    const SessionResult result =
        playSession(session(c.bet, kSpins, c.player, c.seed, ParEngine::Reference),
                    [&records](const SpinRecord& record) { records.push_back(record); },
                    [&lines](const std::string& line) { lines.push_back(line); });
    const std::vector<TracedSpin> traced = parseTrace(lines);
    ASSERT_EQ(records.size(), static_cast<size_t>(kSpins));
    ASSERT_EQ(traced.size(), records.size());
    int64_t returned = 0, armed = 0;
    for (size_t spin = 0; spin < records.size(); ++spin) {
      const SpinRecord& record = records[spin];
      ASSERT_EQ(record.stops, traced[spin].stops) << "spin " << spin;
      ASSERT_EQ(record.stoppedByPress, traced[spin].pressed) << "spin " << spin;
      ASSERT_EQ(record.combination, traced[spin].combination) << "spin " << spin;
      ASSERT_EQ(record.payout, traced[spin].winnings) << "spin " << spin;
      returned += record.payout;
      armed += record.armed ? 1 : 0;
    }
    EXPECT_EQ(result.tally.returnedActual, returned);
    EXPECT_EQ(result.tally.armedSpins, armed);
    // The sessions must reach the armed stop, or the press model went untested.
    EXPECT_GT(armed, kSpins / 10);
  }
}

// The first way two records of the same spin differ; empty when they agree.
std::string recordDifference(const SpinRecord& fast, const SpinRecord& reference) {
  if (fast.stops != reference.stops) return "stops";
  if (fast.stoppedByPress != reference.stoppedByPress) return "reels stopped by SPIN";
  if (fast.combination != reference.combination) return "combination";
  if (fast.payout != reference.payout) return "payout";
  if (fast.cycleTicks != reference.cycleTicks) return "ticks";
  return "";
}

// The closed-form engine plays the very spins the game's routines play tick
// by tick: every bet and press timing, 1,200,000 spins in all, compared spin
// by spin (the cases run side by side).
TEST(FastEngine, PlaysTheSameSpinsAsTheReference) {
  constexpr int64_t kSpins = 200000;
  struct Compared {
    SessionResult fast, reference;
    int64_t spins = 0;
    std::string firstDifference;
  };
  std::vector<Compared> compared(std::size(kPlayCases));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(kPlayCases); ++i) {
    threads.emplace_back([&compared, i] {
      const PlayCase& c = kPlayCases[i];
      Compared& out = compared[i];
      SessionConfig config = session(c.bet, kSpins, c.player, c.seed, ParEngine::Fast);
      config.startPositions = {0, 85 * 3, 850, 85 * 9, 85};
      std::vector<SpinRecord> fast;
      out.fast = playSession(config, [&fast](const SpinRecord& record) { fast.push_back(record); });
      config.engine = ParEngine::Reference;
      out.reference = playSession(config, [&](const SpinRecord& record) {
        const size_t spin = static_cast<size_t>(out.spins++);
        const std::string difference = spin < fast.size() ? recordDifference(fast[spin], record) : "spin count";
        if (!difference.empty() && out.firstDifference.empty())
          out.firstDifference = "spin " + std::to_string(spin) + ": " + difference;
      });
    });
  }
  for (std::thread& thread : threads) thread.join();
  int64_t jackpots = 0;
  for (size_t i = 0; i < compared.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    const Compared& c = compared[i];
    EXPECT_EQ(c.spins, kSpins);
    EXPECT_EQ(c.firstDifference, "");
    EXPECT_EQ(c.fast.jackpotGrowth, c.reference.jackpotGrowth);
    EXPECT_EQ(c.fast.endGrowth, c.reference.endGrowth);
    EXPECT_EQ(c.fast.tally.pressedStops, c.reference.tally.pressedStops);
    jackpots += static_cast<int64_t>(c.reference.jackpotGrowth.size());
  }
  // Five D's came up, so the jackpot's growth was compared too.
  EXPECT_GT(jackpots, 0);
}

// Start positions and generator values that bring the reels to rest on the
// target letters, found reel by reel with single spins of the game's
// routines (a reel's stop depends only on the reels before it and itself).
struct Forced {
  std::array<int32_t, kParReels> start{};
  std::vector<double> values = std::vector<double>(kParReels, 0.5);
  bool found = false;
};

SpinRecord playForced(const Forced& forced, int32_t bet, const PlayerModel& player) {
  StubGenerator stub(forced.values);
  SessionConfig config = session(bet, 1, player, 1, ParEngine::Reference);
  config.startPositions = forced.start;
  SpinRecord seen;
  playSession(config, [&seen](const SpinRecord& record) { seen = record; });
  return seen;
}

Forced forceStops(const std::string& targets, const PlayerModel& player) {
  Forced forced;
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    bool reelFound = false;
    for (int32_t start = 0; start <= 850 && !reelFound; start += 85) {
      for (int32_t step = 0; step < 256 && !reelFound; ++step) {
        forced.start[reel] = start;
        forced.values[reel] = (step + 0.5) / 256.0;
        reelFound = playForced(forced, 3, player).stops[reel] == targets[reel] - 64;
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

TEST(ReferenceSession, ForcedStopsPayThePayTable) {
  const KnownStops cases[] = {
      {"BBBJJ", 1, 31, "three B"},  {"ABBBB", 2, 31, "three B"},  {"ABBBB", 3, 314, "four B"},
      {"DDDDA", 3, 999, "four D"},  {"GGGGG", 3, 9, "five G"},    {"IIIIH", 2, 28, "four I"},
      {"AAAFC", 1, 9, "three A"},   {"CEEEF", 3, 15, "three E"},  {"EEDEE", 3, 3, "lone D"},
      {"AAADC", 3, 27, "three A"},  {"AAJAA", 1, 0, "no win"},    {"JJJJJ", 3, 2718, "five J"},
      {"BBBBB", 3, 3141, "five B"}, {"DDDDD", 3, -1, "five D (jackpot)"}, {"HDCBA", 2, 2, "lone D"},
  };
  const PlayerModel player = fixedDelay(0.5);
  for (const KnownStops& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letters << " bet " << c.bet);
    const Forced forced = forceStops(c.letters, player);
    ASSERT_TRUE(forced.found);
    StubGenerator stub(forced.values);
    SessionConfig config = session(c.bet, 1, player, 1, ParEngine::Reference);
    config.startPositions = forced.start;
    SpinRecord seen;
    const SessionResult result = playSession(config, [&seen](const SpinRecord& record) { seen = record; });
    const BetTally& tally = result.tally;

    std::string letters;
    for (int32_t stop : seen.stops) letters += static_cast<char>(64 + stop);
    EXPECT_EQ(letters, c.letters);
    // The jackpot has grown by one per tick since the start: the wait, then
    // every tick of the spin before the paying one.
    const int32_t expected = c.payout >= 0 ? c.payout : 1000 + static_cast<int32_t>(seen.cycleTicks) - 1;
    EXPECT_EQ(seen.payout, expected);
    EXPECT_EQ(payClassName(seen.payClass), c.payClass);
    EXPECT_EQ(tally.hits, c.payout == 0 ? 0 : 1);
    EXPECT_EQ(tally.payAt1000.sum, c.payout >= 0 ? c.payout : 1000);
    EXPECT_EQ(tally.jackpotHits, c.payout < 0 ? 1 : 0);
    EXPECT_EQ(result.jackpotGrowth, c.payout < 0 ? std::vector<int64_t>{seen.payout - 1000} : std::vector<int64_t>{});
  }
}

}  // namespace
