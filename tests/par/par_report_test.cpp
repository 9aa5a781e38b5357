/*
 * Runs small analyses with a fixed seed and checks both the rendered report and the tallies behind
 * it. The report must come out byte for byte the same when the run is repeated, spread over other
 * thread counts or played by the other engine. The tallies must agree with each other: classes,
 * stops, presses and batches each add up to their totals. Merging is also tested alone on
 * hand-made sessions, where the jackpot growth handed from one to the next can be followed by
 * hand.
 */
#include "par_report.h"

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Binary mode keeps line endings as written, so the comparison is of real bytes. A file that
// cannot be opened reads as an empty string, which callers must check for.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Commit and run time are pinned because they would otherwise vary between builds and runs. As
// 1500 is not a multiple of 200, the sessions cannot all be 200 spins long.
ParConfig smallConfig(uint64_t seed) {
  ParConfig config;
  config.spinsPerBet = 1500;
  config.seed = seed;
  config.pressDelays = {0.0, 0.5};
  config.commit = "test-commit";
  config.includeRunTime = false;
  // Several sessions a run, so merging them is part of every figure.
  config.spinsPerChunk = 200;
  return config;
}

struct ReportFiles {
  std::string markdown, rtp, stops;
  bool operator==(const ReportFiles& other) const {
    return markdown == other.markdown && rtp == other.rtp && stops == other.stops;
  }
};

ReportFiles filesOf(const ParResults& results) {
  return {renderMarkdown(results), renderRtpSvg(results), renderStopsSvg(results)};
}

// One small run shared by the tests that only read it.
class SmallRun : public testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each one. A test that needs other
  // settings copies the results or starts its own run.
  static void SetUpTestSuite() { results = new ParResults(runParAnalysis(smallConfig(77))); }
  static void TearDownTestSuite() {
    delete results;
    results = nullptr;
  }
  static ParResults* results;
};
ParResults* SmallRun::results = nullptr;

TEST_F(SmallRun, SameSeedWritesByteIdenticalFiles) {
  const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "par-repro";
  // Clears what an earlier run left behind, so an old file cannot stand in for one that was not
  // written.
  std::filesystem::remove_all(base);
  std::string error;
  ASSERT_TRUE(writeParReport(*results, (base / "first").string(), error)) << error;
  const ParResults again = runParAnalysis(smallConfig(77));
  ASSERT_TRUE(writeParReport(again, (base / "second").string(), error)) << error;
  for (const char* name : {"par-report.md", "rtp.svg", "stops.svg"}) {
    const std::string first = readFile(base / "first" / name);
    // Two missing files would both read as empty and compare equal.
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, readFile(base / "second" / name)) << name;
  }
  EXPECT_NE(renderMarkdown(runParAnalysis(smallConfig(78))), readFile(base / "first" / "par-report.md"));
}

TEST_F(SmallRun, RunTimeIsTheOnlyLineThatDiffers) {
  // Only the copy is changed and rendered again; the simulation is not repeated, so any other
  // difference would come from the rendering.
  ParResults timed = *results;
  timed.config.includeRunTime = true;
  timed.runSeconds = 12.5;
  const std::string plain = renderMarkdown(*results);
  const std::string withTime = renderMarkdown(timed);
  const std::string line = "| Run time | 12.5 s |\n";
  const size_t at = withTime.find(line);
  ASSERT_NE(at, std::string::npos);
  // Cutting out the one line must give back the plain report exactly, which shows that nothing
  // else moved.
  EXPECT_EQ(std::string(withTime).erase(at, line.size()), plain);
  EXPECT_EQ(plain.find("Run time"), std::string::npos);
  EXPECT_NE(plain.find("| Seed | 77 |"), std::string::npos);
  EXPECT_NE(plain.find("| Commit | test-commit |"), std::string::npos);
}

// Neither the thread count nor the engine changes a byte of the report.
TEST_F(SmallRun, SameFilesForAnyThreadCountAndEitherEngine) {
  const ReportFiles expected = filesOf(*results);
  struct Variant {
    int32_t threads;
    ParEngine engine;
  };
  for (const Variant& v : {Variant{7, ParEngine::Fast}, Variant{3, ParEngine::Reference},
                           Variant{16, ParEngine::Reference}}) {
    SCOPED_TRACE(testing::Message() << v.threads << " threads, engine " << static_cast<int>(v.engine));
    ParConfig config = smallConfig(77);
    config.threads = v.threads;
    config.engine = v.engine;
    const ReportFiles files = filesOf(runParAnalysis(config));
    // Compared on its own first, so that a failure prints the differing text; the next check adds
    // the two charts.
    EXPECT_EQ(files.markdown, expected.markdown);
    EXPECT_TRUE(files == expected);
  }
}

// Sessions with hand-made jackpots: the run's jackpot grows on across them,
// and only each session's first five D's is paid the carried growth.
TEST(MergeSession, JackpotGrowthCarriesIntoTheNextSessionsFirstJackpot) {
  RunConfig run;
  run.bet = 3;
  run.spins = 30;
  // Builds a session as if it had started with no growth: one jackpot of 1000 + g for each entry,
  // plus one spin without. Adding the growth from earlier sessions is left to mergeSession.
  auto jackpotSession = [](std::vector<int64_t> growth, int64_t endGrowth) {
    SessionResult session;
    session.tally.bet = 3;
    session.tally.spins = static_cast<int64_t>(growth.size()) + 1;
    ClassTally& jackpot = session.tally.classes[kJackpotClass];
    for (int64_t g : growth) {
      const int32_t paid = static_cast<int32_t>(1000 + g);
      // Must come before the count goes up, since a count of 0 marks the first payout, which sets
      // both minimum and maximum.
      jackpot.minPayout = jackpot.count == 0 ? paid : std::min(jackpot.minPayout, paid);
      jackpot.maxPayout = jackpot.count == 0 ? paid : std::max(jackpot.maxPayout, paid);
      ++jackpot.count;
      jackpot.returnedActual += paid;
      session.tally.returnedActual += paid;
      session.tally.jackpotPaid += paid;
    }
    session.tally.jackpotHits = jackpot.count;
    session.jackpotGrowth = std::move(growth);
    session.endGrowth = endGrowth;
    return session;
  };
  BetTally tally = emptyRunTally(run);
  int64_t carry = 0;
  mergeSession(tally, carry, jackpotSession({}, 700));       // no jackpot: all its growth carries
  EXPECT_EQ(carry, 700);
  mergeSession(tally, carry, jackpotSession({50, 20}, 9));   // the first pays 1000 + 700 + 50
  // The carry is replaced, not raised to 709, because a jackpot in this session used up the 700.
  EXPECT_EQ(carry, 9);
  mergeSession(tally, carry, jackpotSession({4000}, 30));
  EXPECT_EQ(carry, 30);
  // The second session pays 1000 + 700 + 50 = 1750 and then 1000 + 20, as its second jackpot gets
  // no carry. The third pays 1000 + 9 + 4000 = 5009.
  EXPECT_EQ(tally.jackpotPaid, 1750 + 1020 + 5009);
  EXPECT_EQ(tally.returnedActual, tally.jackpotPaid);
  EXPECT_EQ(tally.classes[kJackpotClass].returnedActual, tally.jackpotPaid);
  EXPECT_EQ(tally.classes[kJackpotClass].minPayout, 1020);
  EXPECT_EQ(tally.classes[kJackpotClass].maxPayout, 5009);
  EXPECT_EQ(tally.jackpotHits, 3);
  EXPECT_EQ(tally.spins, 1 + 3 + 2);
}

// Checks one tally against itself, so it holds for any seed. The sums at 1000 count a jackpot as a
// flat 1000, the actual ones as what it really paid.
void expectCountsAddUp(const BetTally& tally, int64_t spins) {
  SCOPED_TRACE(testing::Message() << "bet " << tally.bet);
  EXPECT_EQ(tally.spins, spins);
  EXPECT_EQ(tally.payAt1000.count, spins);
  int64_t count = 0, at1000 = 0, actual = 0;
  for (const ClassTally& cls : tally.classes) {
    count += cls.count;
    at1000 += cls.returnedAt1000;
    actual += cls.returnedActual;
  }
  EXPECT_EQ(count, spins);
  EXPECT_EQ(at1000, tally.payAt1000.sum);
  EXPECT_EQ(actual, tally.returnedActual);
  // Every class but "no win" pays something, and "no win" pays nothing.
  EXPECT_EQ(tally.hits, spins - tally.classes[kNoWinClass].count);
  EXPECT_EQ(tally.classes[kNoWinClass].returnedActual, 0);
  EXPECT_EQ(tally.jackpotHits, tally.classes[kJackpotClass].count);
  // Each class pays one amount (the jackpot's always exceeds the bet).
  int64_t aboveBet = 0;
  // The smallest payout can stand for its whole class here. The comparison is strict: a lone D at
  // bet 3 pays 3 and is not above the bet.
  for (const ClassTally& cls : tally.classes)
    if (cls.count > 0 && cls.minPayout > tally.bet) aboveBet += cls.count;
  EXPECT_EQ(tally.winsAboveBet, aboveBet);
  // Each reel comes to rest once a spin, so each reel's stops must total the spins by themselves.
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    int64_t rested = 0;
    for (int64_t stops : tally.stops[reel]) rested += stops;
    EXPECT_EQ(rested, spins) << "reel " << reel;
  }
  int64_t pressed = 0;
  for (int64_t stops : tally.pressedStops) pressed += stops;
  EXPECT_EQ(pressed, tally.presses);
  int64_t batches = 0;
  for (int64_t sum : tally.batchSumsAt1000) batches += sum;
  EXPECT_EQ(batches, tally.payAt1000.sum);  // 1500 spins split into equal batches
  // The long-run figure adds exactly the ticks the jackpot grew by.
  EXPECT_EQ(tally.payLongRun.sum, tally.payAt1000.sum + tally.ticks);
}

TEST_F(SmallRun, EverySpinCountedOnceAndSharesAddUpToTheReturn) {
  for (const BetTally& tally : results->bets) expectCountsAddUp(tally, 1500);
  // One result for each of the two press delays in smallConfig, each with its own full 1500 spins.
  ASSERT_EQ(results->delays.size(), 2u);
  for (const DelayResult& delay : results->delays) expectCountsAddUp(delay.tally, 1500);
  EXPECT_EQ(results->bets[0].bet, 1);
  EXPECT_EQ(results->bets[2].bet, 3);
  // Bets 1 and 2 count too few reels for five of anything.
  for (int32_t letter = 0; letter < 10; ++letter) {
    // Each letter has three classes in a row, so letter 9 is checked at 28 for bet 1 and at 29 for
    // bet 2. Bet 1 counts three reels and cannot make four of a kind; bet 2 counts four and cannot
    // make five.
    EXPECT_EQ(results->bets[0].classes[letter * 3 + 1].count, 0);
    EXPECT_EQ(results->bets[1].classes[letter * 3 + 2].count, 0);
  }
}

}  // namespace
