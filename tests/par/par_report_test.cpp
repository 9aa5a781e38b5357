#include "par_report.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

ParConfig smallConfig(uint64_t seed) {
  ParConfig config;
  config.spinsPerBet = 1500;
  config.seed = seed;
  config.pressDelays = {0.0, 0.5};
  config.commit = "test-commit";
  config.includeRunTime = false;
  return config;
}

// One small run shared by the tests that only read it.
class SmallRun : public testing::Test {
 protected:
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
  std::filesystem::remove_all(base);
  std::string error;
  ASSERT_TRUE(writeParReport(*results, (base / "first").string(), error)) << error;
  const ParResults again = runParAnalysis(smallConfig(77));
  ASSERT_TRUE(writeParReport(again, (base / "second").string(), error)) << error;
  for (const char* name : {"par-report.md", "rtp.svg", "stops.svg"}) {
    const std::string first = readFile(base / "first" / name);
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, readFile(base / "second" / name)) << name;
  }
  EXPECT_NE(renderMarkdown(runParAnalysis(smallConfig(78))), readFile(base / "first" / "par-report.md"));
}

TEST_F(SmallRun, RunTimeIsTheOnlyLineThatDiffers) {
  ParResults timed = *results;
  timed.config.includeRunTime = true;
  timed.runSeconds = 12.5;
  const std::string plain = renderMarkdown(*results);
  const std::string withTime = renderMarkdown(timed);
  const std::string line = "| Run time | 12.5 s |\n";
  const size_t at = withTime.find(line);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::string(withTime).erase(at, line.size()), plain);
  EXPECT_EQ(plain.find("Run time"), std::string::npos);
  EXPECT_NE(plain.find("| Seed | 77 |"), std::string::npos);
  EXPECT_NE(plain.find("| Commit | test-commit |"), std::string::npos);
}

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
  for (const ClassTally& cls : tally.classes)
    if (cls.count > 0 && cls.minPayout > tally.bet) aboveBet += cls.count;
  EXPECT_EQ(tally.winsAboveBet, aboveBet);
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
  ASSERT_EQ(results->delays.size(), 2u);
  for (const DelayResult& delay : results->delays) expectCountsAddUp(delay.tally, 1500);
  EXPECT_EQ(results->bets[0].bet, 1);
  EXPECT_EQ(results->bets[2].bet, 3);
  // Bets 1 and 2 count too few reels for five of anything.
  for (int32_t letter = 0; letter < 10; ++letter) {
    EXPECT_EQ(results->bets[0].classes[letter * 3 + 1].count, 0);
    EXPECT_EQ(results->bets[1].classes[letter * 3 + 2].count, 0);
  }
}

}  // namespace
