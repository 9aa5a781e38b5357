#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double timedSleep(int32_t ms) {
  auto start = Clock::now();
  sleepMs(ms);
  return msSince(start);
}

// Every test starts and ends with no key pending.
class SleepTest : public testing::Test {
 protected:
  void SetUp() override { testClearInput(); }
  void TearDown() override { testClearInput(); }
};

TEST_F(SleepTest, ShortSleepIsShort) {
  EXPECT_LT(timedSleep(1), 200.0);
  EXPECT_LT(timedSleep(0), 200.0);
  EXPECT_LT(timedSleep(-5), 200.0);
}

TEST_F(SleepTest, LongSleepRunsItsCourseWithNoKey) {
  EXPECT_GE(timedSleep(150), 145.0);
}

TEST_F(SleepTest, LongSleepEndsAtOnceWhileAKeyIsHeld) {
  testSetKey(1, true);
  EXPECT_LT(timedSleep(3000), 1000.0);
}

TEST_F(SleepTest, LongSleepEndsWhenAKeyGoesDownDuringIt) {
  std::thread presser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    testSetKey(1, true);
    testSetKey(1, false);  // a quick tap still counts
  });
  double took = timedSleep(5000);
  presser.join();
  EXPECT_GE(took, 40.0);
  EXPECT_LT(took, 2000.0);
}

TEST_F(SleepTest, RecentPressEndsALaterLongSleepEarly) {
  // The pattern of teardown: Escape was tapped just before the wait began.
  testSetKey(1, true);
  testSetKey(1, false);
  EXPECT_LT(timedSleep(1000), 500.0);
}

TEST_F(SleepTest, LongSleepCutShortStillLastsASlice) {
  // A caller waiting in a loop while a key is pending must not spin.
  testSetKey(1, true);
  for (int i = 0; i < 5; ++i) EXPECT_GE(timedSleep(1000), 1.0);
}

TEST_F(SleepTest, SleepsUnder100MsAreNotCutShort) {
  testSetKey(1, true);
  EXPECT_GE(timedSleep(60), 55.0);
}

TEST_F(SleepTest, OtherThreadsLongSleepEndsOnAKeyToo) {
  double took = 0;
  std::thread sleeper([&took] { took = timedSleep(5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  testSetKey(57, true);
  sleeper.join();
  EXPECT_LT(took, 2000.0);
}

}  // namespace
