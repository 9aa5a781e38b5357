/*
 * Checks the drifting dots behind the machine in two ways. Single steps and drawing run on a field
 * the test fills and advances by hand, which gives exact positions and pixels. Creation, drift and
 * stopping run on fields with a live thread, so their dots are read under the field's lock and the
 * field is stopped before it goes away. The random source is replaced or reseeded where the layout
 * has to be known beforehand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/testing/test_hooks.h"
#include "presentation/starfield.h"
#include "presentation/test_support.h"

using namespace testsupport;

namespace {

constexpr float kPi = 3.14159265358979f;


// A dot's start and drift, and where it must stand after one step.
struct WrapCase {
  const char* name;
  float x, y, angle, speed;
  float expectX, expectY;
};

TEST(Starfield, StepMovesAndWrapsOnceWithStrictComparisons) {
  // One step adds speed times the cosine and sine of the angle, then shifts by at most one width
  // or height. So 1700 becomes 1701 and wraps to 901, still outside, and -900 becomes -100.
  // Positions of exactly 0, 800 or 600 are not shifted.
  const WrapCase cases[] = {
      {"801 wraps to 1", 800.0f, 300.0f, 0.0f, 1.0f, 1.0f, 300.0f},
      {"-0.5 wraps to 799.5", 0.5f, 300.0f, kPi, 1.0f, 799.5f, 300.0f},
      {"exactly 800 stays", 799.0f, 300.0f, 0.0f, 1.0f, 800.0f, 300.0f},
      {"exactly 0 stays", 1.0f, 300.0f, kPi, 1.0f, 0.0f, 300.0f},
      {"601 wraps to 1", 400.0f, 600.0f, kPi / 2, 1.0f, 400.0f, 1.0f},
      {"-0.25 wraps to 599.75", 400.0f, 0.25f, -kPi / 2, 0.5f, 400.0f, 599.75f},
      {"exactly 600 stays", 400.0f, 599.0f, kPi / 2, 1.0f, 400.0f, 600.0f},
      {"wraps only once", 1700.0f, 300.0f, 0.0f, 1.0f, 901.0f, 300.0f},
      {"far left wraps once", -900.0f, 300.0f, 0.0f, 0.0f, -100.0f, 300.0f},
      {"speed 0 stands still", 123.5f, 456.25f, 1.2f, 0.0f, 123.5f, 456.25f},
  };
  for (const WrapCase& c : cases) {
    ManualField manual({StarDot{c.x, c.y, 0x123456u}});
    setDrift(manual.field, c.angle, c.speed);
    stepStarfieldOnce(manual.field);
    // The tolerance allows for float sines and cosines, which are not exact at multiples of kPi /
    // 2.
    EXPECT_NEAR(manual.field.dots[0].x, c.expectX, 1e-4) << c.name;
    EXPECT_NEAR(manual.field.dots[0].y, c.expectY, 1e-4) << c.name;
    EXPECT_EQ(manual.field.dots[0].colour, 0x123456u) << c.name;
  }
  // The game's drift: 3.62 right, 9.32 down per step.
  ManualField game({StarDot{100.0f, 100.0f, 0u}});
  // cos 1.2 is about 0.362 and sin 1.2 about 0.932, each multiplied by speed 10.
  setDrift(game.field, 1.2f, 10.0f);
  stepStarfieldOnce(game.field);
  EXPECT_NEAR(game.field.dots[0].x, 103.62f, 0.01f);
  EXPECT_NEAR(game.field.dots[0].y, 109.32f, 0.01f);
}

TEST(Starfield, DotsAreThreeByThreeSquaresOnTheWindow) {
  ASSERT_NE(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 0) << gfxWindowError();
  // Positions are rounded to the nearest pixel for the square's top left corner. The second dot
  // covers columns 11 to 13 and rows 22 to 24, and the third starts at column 799, so only one of
  // its columns is visible.
  ManualField manual({StarDot{10.0f, 20.0f, 0x123456u}, StarDot{11.4f, 21.5f, 0x00AA00u},
                      StarDot{798.6f, 597.0f, 0xFF0000u}, StarDot{800.0f, 100.0f, 0x0000FFu}});
  const GfxImage window = drawOnWindow([&] { drawStarfield(manual.field); });
  ASSERT_EQ(window.width, 800);
  EXPECT_EQ(rgb(pixelAt(window, 10, 20)), 0x123456u);
  EXPECT_EQ(rgb(pixelAt(window, 12, 21)), 0x123456u);
  EXPECT_EQ(rgb(pixelAt(window, 10, 22)), 0x123456u) << "later dot starts at row 22";
  EXPECT_EQ(rgb(pixelAt(window, 11, 22)), 0x00AA00u) << "later dot covers the earlier one";
  EXPECT_EQ(rgb(pixelAt(window, 13, 24)), 0x00AA00u);
  EXPECT_EQ(rgb(pixelAt(window, 14, 22)), 0u);
  EXPECT_EQ(rgb(pixelAt(window, 9, 20)), 0u);
  EXPECT_EQ(rgb(pixelAt(window, 799, 597)), 0xFF0000u) << "clipped at the right edge";
  EXPECT_EQ(rgb(pixelAt(window, 799, 599)), 0xFF0000u);
  EXPECT_EQ(rgb(pixelAt(window, 798, 597)), 0u);
  for (int32_t y = 95; y < 106; ++y) EXPECT_EQ(rgb(pixelAt(window, 799, y)), 0u) << "x = 800 is off the window";
}

TEST(Starfield, CreationDrawsPositionsAndColoursFromTheGenerator) {
  // Each dot takes three numbers in turn, for x, y and colour: 0.5 * 800 = 400, 0.25 * 600 = 150,
  // then 0.75 of white.
  const double sequence[] = {0.5, 0.25, 0.75, 0.1, 0.9, 0.99999999};
  size_t next = 0;
  testSetRandomSource([&] { return sequence[next++ % 6]; });
  Starfield field;
  createStarfield(field, 2, 800, 600);
  // The source refers to local variables, so it has to be removed before they go out of scope.
  testSetRandomSource(nullptr);
  // The thread is already stepping (at speed 0): read under its lock.
  lockAcquire(field.lock);
  const int32_t count = field.dotCount;
  // Copied before the stop, which sets field.dots to null.
  const std::vector<StarDot> dots(field.dots, field.dots + count);
  const float speed = field.speed, angle = field.angle;
  lockRelease(field.lock);
  stopStarfield(field);
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(dots[0].x, 400.0f);
  EXPECT_FLOAT_EQ(dots[0].y, 150.0f);
  EXPECT_EQ(dots[0].colour, 12582911u);  // 0.75 * 16777215 = 12582911.25
  EXPECT_FLOAT_EQ(dots[1].x, 80.0f);
  EXPECT_FLOAT_EQ(dots[1].y, 540.0f);
  EXPECT_EQ(dots[1].colour, 16777215u);  // rounds up to white
  EXPECT_EQ(speed, 0.0f);
  EXPECT_EQ(angle, 0.0f);
}

TEST(Starfield, StopRightAfterCreationWaitsForTheThread) {
  Starfield field;
  createStarfield(field, 200, 800, 600);
  EXPECT_TRUE(field.running);
  stopStarfield(field);
  EXPECT_FALSE(field.running);
  // Stopping also gives up the dots and the lock, so neither may be used afterwards.
  EXPECT_EQ(field.dots, nullptr);
  EXPECT_EQ(field.lock, nullptr);
}

// A stop wakes the thread from its wait between two steps: with steps ten
// minutes apart it still ends at once.
TEST(Starfield, StopDoesNotWaitOutTheStep) {
  // Kept when the stop hangs, since its threads still use it.
  auto* field = new Starfield;
  // Set before creation, so the thread's first wait is already the long one.
  field->stepMs = 600000;
  createStarfield(*field, 200, 800, 600);
  // Shared with the stopping thread, so the promise outlives this function if the wait below times
  // out and the test returns early.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> stopped = done->get_future();
  // Detached because joining a stop that hangs would hang the test as well.
  std::thread([field, done] {
    stopStarfield(*field);
    done->set_value();
  }).detach();
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the stop waited out the step";
  EXPECT_FALSE(field->running);
  delete field;
}

TEST(Starfield, SameLayoutOnEveryCreationAndTheThreadMovesIt) {
  Starfield first, second;
  // The same seed before both creations is what makes the two layouts equal.
  reseedRandomWith(0);
  createStarfield(first, 200, 800, 600);
  lockAcquire(first.lock);
  const std::vector<StarDot> initial(first.dots, first.dots + 200);
  lockRelease(first.lock);
  reseedRandomWith(0);
  createStarfield(second, 200, 800, 600);
  // Speed 0 until the drift is set: both are still the same.
  sleepMs(80);
  lockAcquire(first.lock);
  const std::vector<StarDot> still(first.dots, first.dots + 200);
  lockRelease(first.lock);
  lockAcquire(second.lock);
  const std::vector<StarDot> twin(second.dots, second.dots + 200);
  lockRelease(second.lock);
  for (int32_t i = 0; i < 200; ++i) {
    EXPECT_EQ(still[i].x, twin[i].x) << i;
    EXPECT_EQ(still[i].y, twin[i].y) << i;
    EXPECT_EQ(still[i].colour, twin[i].colour) << i;
    // The first field has been running since the initial copy, so equal positions show that speed
    // 0 really stands still.
    EXPECT_EQ(still[i].x, initial[i].x) << i;
    EXPECT_EQ(still[i].y, initial[i].y) << i;
    EXPECT_GE(still[i].x, 0.0f);
    EXPECT_LT(still[i].x, 800.0f);
    EXPECT_LT(still[i].y, 600.0f);
  }

  setDrift(first, 1.2f, 10.0f);
  // Leaves the thread time for at least one step at the new drift.
  sleepMs(150);
  lockAcquire(first.lock);
  int32_t moved = 0;
  // Comparing x alone is enough, since the drift moves each dot about 3.62 to the right per step.
  for (int32_t i = 0; i < 200; ++i) moved += first.dots[i].x != still[i].x;
  lockRelease(first.lock);
  EXPECT_EQ(moved, 200);

  // The stop is already requested when stopStarfield is called, and the call must still finish and
  // clear running.
  second.stopRequested = true;
  stopStarfield(first);
  stopStarfield(second);
  EXPECT_FALSE(second.running);
}

}  // namespace
