/*
 * Steps a frame timer and the key latches through hand-set clock readings and key states, so no
 * case waits on real time or real input. A timer takes its first reading when it is created, so
 * the clock has to be set before createFrameTimer and moved before isDue can grant a tick. The
 * clock, the keys and the latches all live outside the cases, which is why the two fixtures put
 * them back around each one.
 */
#include <gtest/gtest.h>

#include "game/frame_loop.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"

namespace {

class FrameTimerTest : public ::testing::Test {
 protected:
  // Runs before the case body, so each timer below is built at reading 1000.0 and the expected
  // times can be written as offsets from it.
  void SetUp() override { testSetClock(1000.0); }
  void TearDown() override { testClearClock(); }
};

TEST_F(FrameTimerTest, FirstTestIsDueOnceTheClockHasMoved) {
  FrameTimer timer = createFrameTimer(60);
  EXPECT_DOUBLE_EQ(timer.interval, 1.0 / 60);
  EXPECT_FALSE(isDue(timer)) << "same reading as construction";
  // One microsecond is enough here: the first tick waits for a later reading, not for a whole
  // interval of 1/60 s.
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

// The tick is granted at 1000.5, so the next deadline is 1000.5 + 1/60, wherever the timer was
// created.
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
  // The elapsed time runs from the last granted tick: 1000.26 - 1000.01 = 0.25.
  EXPECT_NEAR(timer.elapsed, 0.25, 1e-9);
  int granted = 0;
  // Fifteen readings, 1 to 15 ms after the late tick, all fall inside the new interval of about
  // 16.7 ms, so a timer that saved up missed ticks would show here.
  for (int i = 1; i < 16; ++i) {
    testSetClock(late + i * 0.001);
    granted += isDue(timer) ? 1 : 0;
  }
  EXPECT_EQ(granted, 0) << "missed ticks are not made up";
  testSetClock(late + 1.0 / 60 + 1e-6);
  EXPECT_TRUE(isDue(timer));
}

class KeyLatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testClearInput();
    testSetKey(Key::F1, false);
    testSetKey(Key::F2, false);
    resetKeyLatches();
  }
  void TearDown() override {
    testSetKey(Key::F1, false);
    testSetKey(Key::F2, false);
    testClearInput();
    resetKeyLatches();
  }
};

TEST_F(KeyLatchTest, HeldKeyReportsOncePerPress) {
  EXPECT_FALSE(keyPressedOnce(Key::F1));
  testSetKey(Key::F1, true);
  EXPECT_TRUE(keyPressedOnce(Key::F1));
  for (int pass = 0; pass < 100; ++pass) EXPECT_FALSE(keyPressedOnce(Key::F1));
  testSetKey(Key::F1, false);
  // This call while the key is up clears the latch; without it the next press would go unreported.
  EXPECT_FALSE(keyPressedOnce(Key::F1));
  testSetKey(Key::F1, true);
  EXPECT_TRUE(keyPressedOnce(Key::F1)) << "released and pressed again";
}

TEST_F(KeyLatchTest, PressBetweenTwoCallsIsNeverSeen) {
  testSetKey(Key::F2, true);
  testSetKey(Key::F2, false);
  // Only the key's state at the moment of the call counts; no press is queued.
  EXPECT_FALSE(keyPressedOnce(Key::F2));
}

TEST_F(KeyLatchTest, ReleaseAndPressBetweenCallsIsNotReportedAgain) {
  testSetKey(Key::F2, true);
  ASSERT_TRUE(keyPressedOnce(Key::F2));
  testSetKey(Key::F2, false);
  testSetKey(Key::F2, true);
  EXPECT_FALSE(keyPressedOnce(Key::F2)) << "the latch was never cleared";
}

TEST_F(KeyLatchTest, CallersShareOneLatchPerKey) {
  testSetKey(Key::F1, true);
  EXPECT_TRUE(keyPressedOnce(Key::F1));
  EXPECT_FALSE(keyPressedOnce(Key::F1)) << "a second caller finds the latch set";
  EXPECT_TRUE(keyPressedOnce(Key::F2) == false);
}

TEST_F(KeyLatchTest, ScancodesOutsideTheTableAreNeverPressed) {
  // -1 and 256 lie just outside the range 0 to 255, so both ends are covered.
  EXPECT_FALSE(keyPressedOnce(-1));
  EXPECT_FALSE(keyPressedOnce(256));
}

}  // namespace
