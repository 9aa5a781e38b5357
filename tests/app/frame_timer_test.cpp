/*
 * Drives the frame timer from a hand-set clock to pin down when a tick is granted. Each test
 * creates a 60-per-second timer at reading 1000.0, moves the clock and checks both isDue's answer
 * and the fields it updates. The clock must be set before createFrameTimer runs, because isDue
 * compares later readings with the one taken at construction.
 */
#include <gtest/gtest.h>

#include "app/frame_timer.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { testSetClock(1000.0); }
  void TearDown() override { testClearClock(); }
};

TEST_F(FrameTimerTest, FirstTestIsDueOnceTheClockHasMoved) {
  FrameTimer timer = createFrameTimer(60);
  EXPECT_DOUBLE_EQ(timer.interval, 1.0 / 60);
  EXPECT_FALSE(isDue(timer)) << "same reading as construction";
  // The first tick does not wait a whole interval: one microsecond past construction is enough.
  testSetClock(1000.0 + 1e-6);
  EXPECT_TRUE(isDue(timer));
  EXPECT_DOUBLE_EQ(timer.lastTick, 1000.0 + 1e-6);
  EXPECT_NEAR(timer.elapsed, 1e-6, 1e-9);
}

TEST_F(FrameTimerTest, TwoTestsAtTheSameReadingGrantAtMostOneTick) {
  FrameTimer timer = createFrameTimer(60);
  testSetClock(1001.0);
  EXPECT_TRUE(isDue(timer));
  EXPECT_FALSE(isDue(timer));
  EXPECT_DOUBLE_EQ(timer.lastSample, 1001.0);
}

TEST_F(FrameTimerTest, NextDeadlineCountsFromTheGrantingReading) {
  FrameTimer timer = createFrameTimer(60);
  testSetClock(1000.5);
  ASSERT_TRUE(isDue(timer));
  testSetClock(1000.5 + 1.0 / 60);
  EXPECT_FALSE(isDue(timer)) << "strictly later than the deadline is needed";
  testSetClock(1000.5 + 1.0 / 60 + 1e-9);
  EXPECT_TRUE(isDue(timer));
}

TEST_F(FrameTimerTest, SlowFrameGrantsOneTickAtOnceAndNoBurst) {
  FrameTimer timer = createFrameTimer(60);
  testSetClock(1000.01);
  ASSERT_TRUE(isDue(timer));
  // A frame that took a quarter of a second: fifteen ticks were missed.
  const double late = 1000.26;
  testSetClock(late);
  EXPECT_TRUE(isDue(timer));
  EXPECT_NEAR(timer.elapsed, 0.25, 1e-9);
  int granted = 0;
  // These readings run from 1 to 15 ms after the late tick, short of the 16.7 ms interval, so a
  // grant here could only be a made-up tick.
  for (int i = 1; i < 16; ++i) {
    testSetClock(late + i * 0.001);
    granted += isDue(timer) ? 1 : 0;
  }
  EXPECT_EQ(granted, 0) << "missed ticks are not made up";
  testSetClock(late + 1.0 / 60 + 1e-6);
  EXPECT_TRUE(isDue(timer));
}

}  // namespace
