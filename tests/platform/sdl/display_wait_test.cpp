// The loop's wait between passes watches the X display: input arriving ends
// it, and once a wait has seen input the next ones do not end at once again
// before a pump reads it (which would spin the processor). Needs an X
// display (the end-to-end run gives one); skipped without.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/gfx.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/testing/test_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

class DisplayWait : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    hadDriver_ = driver != nullptr;
    savedDriver_ = driver ? driver : "";
    switched_ = true;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
    // The window's own first events (mapping, focus, exposure) read first.
    passFor(std::chrono::milliseconds(200));
  }
  void TearDown() override {
    if (!switched_) return;
    gfxCloseWindow();
    if (hadDriver_) {
      setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  // The loop's passes: a frame every 16 ms, the input it polls, the wait.
  // Between frames the pump runs only every few milliseconds, unless the
  // display has input, which it asks about at most once a millisecond.
  // With nudge, the display sends an event right after the first pass's
  // input: the frame's present has just read all the connection held.
  static int passFor(Clock::duration length, bool nudge = false) {
    int passes = 0;
    auto nextFrame = Clock::now();
    for (const auto end = Clock::now() + length; Clock::now() < end; ++passes) {
      if (Clock::now() >= nextFrame) {
        nextFrame = Clock::now() + std::chrono::milliseconds(16);
        gfxLock();
        gfxUnlock(-1, -1);
      }
      gfxKeyDown(0);
      if (nudge && passes == 0) {
        EXPECT_TRUE(testSendDisplayEvent());
      }
      idleUntil(0.0);
    }
    return passes;
  }

 private:
  bool switched_ = false;
  bool hadDriver_ = false;
  std::string savedDriver_;
};

TEST_F(DisplayWait, InputArrivingEndsTheWait) {
  ASSERT_TRUE(testSendDisplayEvent());
  // A wait that did not watch the display would sleep its whole second and
  // say nothing arrived.
  EXPECT_TRUE(waitForDisplayInput(1000));
}

TEST_F(DisplayWait, InputSeenEndsOneWaitNotEveryWaitUntilItIsRead) {
  // Each pass waits about a millisecond: 30 ms hold no more than 30 passes
  // and a few cut short. Waits that end at once while the input is unread
  // make hundreds until the next pump.
  EXPECT_LE(passFor(std::chrono::milliseconds(30), true), 40);
  EXPECT_FALSE(waitForDisplayInput(0)) << "the pump read what came";
}

}  // namespace
