/*
 * Compares the shortcuts that work out a spin by formula or table with the game rules they
 * replace, from the clock's seed through start speeds, coasting and slowing to the payout. Results
 * must be equal to the last bit, since a reel's resting place feeds the payout. Tests that run the
 * rules or the generator first create an OwnRuntime, which gives the thread its own clock,
 * generator and trace.
 */
#include "par_fast.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/payout.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

// The calling thread's own clock, generator and (silent) trace for a test.
struct OwnRuntime {
  // Held as a local, so the destructor also runs when a failed ASSERT returns from the test early.
  // The next test on this thread then starts without this one's clock or trace sink.
  OwnRuntime() {
    testEnterThreadRuntime(3600.0);
    testEnterThreadTrace({});
  }
  ~OwnRuntime() {
    testLeaveThreadTrace();
    testLeaveThreadRuntime();
  }
};

float nextUp(float value) { return std::nextafter(value, 100.0f); }
float nextDown(float value) { return std::nextafter(value, 0.0f); }

// Speeds of every class, and those at the edges of the band around a half
// where one rounding rule stops holding for all positions.
std::vector<float> testSpeeds() {
  // This is 2 to the power of -15, a multiple of the float spacing between 30 and 34, so adding it
  // to or taking it from a half is exact and nextUp and nextDown land one float beside the true
  // edge.
  const float band = 1.0f / 32768.0f;
  std::vector<float> speeds = {30.0f, 31.0f, 32.0f, 33.0f, 34.0f, 30.5f, 31.5f, 32.5f, 33.5f,
                               30.25f, 33.999998f, 31.0001f, 32.75f, 33.49f};
  for (float whole : {30.0f, 31.0f, 32.0f, 33.0f}) {
    for (float edge : {whole + 0.5f - band, whole + 0.5f + band}) {
      speeds.push_back(edge);
      speeds.push_back(nextUp(edge));
      speeds.push_back(nextDown(edge));
    }
    speeds.push_back(nextUp(whole + 0.5f));
    speeds.push_back(nextDown(whole + 0.5f));
  }
  return speeds;
}

TEST(FastParts, StartSpeedsAreTheGeneratorsFirstFiveDraws) {
  OwnRuntime own;
  // The ends of the 32-bit range and both sides of its top bit, then 2000 seeds from a fixed
  // generator so that a failure repeats.
  std::vector<uint32_t> seeds = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  std::mt19937 pick(99);
  for (int i = 0; i < 2000; ++i) seeds.push_back(pick());
  for (uint32_t seed : seeds) {
    reseedRandomWith(seed);
    // The draws below must be taken in reel order, because each one moves the generator on. The
    // sum is done in double and narrowed once at the end; narrowing earlier could change the last
    // bit.
    const std::array<float, kParReels> speeds = startSpeeds(seed);
    for (int32_t reel = 0; reel < kParReels; ++reel)
      ASSERT_EQ(speeds[reel], static_cast<float>(rnd01() * 4.0 + 30.0)) << "seed " << seed << " reel " << reel;
  }
}

TEST(FastParts, ClockSeedIsWhatReseedingTakesFromTheClock) {
  OwnRuntime own;
  for (double seconds : {0.0, 3600.0, 30154.746, 30154.746 + 1.0 / 60.0, 1.5e7 + 432.0 / 60.0, 4.1e8}) {
    testSetThreadClock(seconds);
    reseedRandom();
    // The seed taken from the clock is not visible here, so the first draw after each way of
    // seeding is compared instead.
    const double first = rnd01();
    reseedRandomWith(clockSeed(seconds));
    EXPECT_EQ(rnd01(), first) << seconds;
  }
}

TEST(FastParts, CoastingMatchesTheRulesTickByTick) {
  OwnRuntime own;
  const int64_t tickCounts[] = {0, 1, 2, 3, 26, 27, 28, 29, 30, 57, 58, 301};
  for (float speed : testSpeeds()) {
    // Rest positions are 85 apart, from 0 to 850, so 935 is one step past the last. With 46 speeds
    // and 12 tick counts this makes 516,672 comparisons.
    for (int32_t position = 0; position <= 935; ++position) {
      for (int64_t ticks : tickCounts) {
        ASSERT_EQ(coastReel(position, speed, ticks), coastReelByRules(position, speed, ticks))
            << "speed " << speed << " from " << position << " after " << ticks;
      }
    }
  }
}

TEST(FastParts, SlowingMatchesTheRulesTickByTick) {
  OwnRuntime own;
  for (float speed : testSpeeds()) {
    for (int32_t position = 0; position <= 935; ++position) {
      const ReelStop fast = slowReel(position, speed);
      const ReelStop rules = slowReelByRules(position, speed);
      ASSERT_EQ(fast.position, rules.position) << "speed " << speed << " from " << position;
      // The tick count matters as much as the position, because the jackpot grows with the ticks.
      ASSERT_EQ(fast.ticks, rules.ticks) << "speed " << speed << " from " << position;
    }
  }
}

TEST(FastParts, SpeedClassesFollowTheFraction) {
  const float band = 1.0f / 32768.0f;
  struct ClassCase {
    float speed;
    SpeedClass expected;
  };
  // The edges of the band belong to Mixed and the next float outside is Low or High, while the
  // exact half inside it has a class of its own.
  const ClassCase cases[] = {
      {30.0f, SpeedClass::Whole},         {34.0f, SpeedClass::Whole},
      {31.5f, SpeedClass::Half},          {31.25f, SpeedClass::Low},
      {31.75f, SpeedClass::High},         {31.5f - band, SpeedClass::Mixed},
      {31.5f + band, SpeedClass::Mixed},  {nextUp(31.5f), SpeedClass::Mixed},
      {nextDown(31.5f - band), SpeedClass::Low}, {nextUp(31.5f + band), SpeedClass::High},
  };
  for (const ClassCase& c : cases) EXPECT_EQ(speedClassOf(c.speed), c.expected) << c.speed;
}

TEST(FastParts, PayoutTableIsWhatEvaluatePayoutPays) {
  OwnRuntime own;
  for (int32_t bet = 1; bet <= 3; ++bet) {
    for (int32_t combo = 0; combo < 11 * 11 * 11 * 11 * 11; ++combo) {
      std::array<int32_t, kParReels> positions{};
      // Reads combo as a base-11 number with reel 0 as the lowest digit: 15 puts reel 0 at 4 * 85
      // = 340, reel 1 at 85 and the rest at 0.
      for (int32_t reel = 0, rest = combo; reel < kParReels; ++reel, rest /= 11) positions[reel] = rest % 11 * 85;
      GameState state;
      state.bet = bet;
      // Any start other than 1000 works: a jackpot win is recognised below by the reset to 1000.
      // The table answers -1 for it, as the amount depends on the state.
      state.jackpot = 5000;
      for (int32_t reel = 0; reel < kParReels; ++reel) state.reelPos[reel] = positions[reel];
      const int32_t paid = evaluatePayout(state);
      const bool jackpot = state.jackpot == 1000;
      ASSERT_EQ(tablePayout(bet, positions), jackpot ? -1 : paid) << "bet " << bet << " " << spinCombination(state);
    }
  }
  // Pins five D's outright, without relying on the reset seen in the loop.
  EXPECT_EQ(tablePayout(3, {340, 340, 340, 340, 340}), -1);
}

}  // namespace
