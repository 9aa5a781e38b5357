// The page's events on their way to the input state: a tap shows held for
// the shortest press, the loop's idle wait never ends at once because of a
// release that came due, and a full queue drops rather than waits.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/platform_input.h"
#include "platform/web/page_input.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

class PageInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inputReleaseDeviceKeys();
    input.width = 800;
    input.height = 600;
  }
  void TearDown() override { inputReleaseDeviceKeys(); }

  void tap(int32_t scancode) {
    ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Key, scancode, 1, 0, 0}));
    ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Key, scancode, 0, 0, 0}));
  }

  PageEventRing ring;
  PageInput input;
  const PageClock::time_point start = PageClock::now();
};

TEST_F(PageInputTest, ATapShowsHeldForTheShortestPress) {
  tap(Key::F1);
  struct Reading {
    milliseconds after;
    bool held;
  };
  for (const Reading& r : {Reading{milliseconds(0), true}, Reading{milliseconds(29), true},
                           Reading{milliseconds(31), false}}) {
    takePageInput(ring, input, start + r.after);
    EXPECT_EQ(gfxKeyDown(Key::F1), r.held) << r.after.count() << " ms after the tap";
  }
  EXPECT_FALSE(pageInputWaiting(ring, input));
}

// The pump takes events at most once a millisecond; the idle wait must take
// a release that came due since, or it would end at once, pass after pass,
// until the pump looked again.
TEST_F(PageInputTest, TheIdleWaitTakesAReleaseThatCameDueJustAfterThePump) {
  tap(Key::F3);
  takePageInput(ring, input, start);
  takePageInput(ring, input, start + microseconds(29800));
  const double wait = takePageInputBeforeIdle(ring, input, start + microseconds(30200), 16.0);
  EXPECT_FALSE(gfxKeyDown(Key::F3));
  EXPECT_DOUBLE_EQ(wait, 16.0);
}

TEST_F(PageInputTest, TheIdleWaitEndsWhenAShortPressOrAReleaseComesDue) {
  ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Pointer, 100, 200, 1, 1}));
  ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Pointer, 100, 200, 0, 1}));
  tap(Key::Space);
  // Both end 30 ms after the pump took them, before the next tick is due.
  EXPECT_NEAR(takePageInputBeforeIdle(ring, input, start + milliseconds(10), 50.0), 30.0, 1e-6);
  GfxMouseState mouse;
  gfxMouse(&mouse);
  EXPECT_EQ(mouse.buttons, 1) << "a click shorter than the shortest press shows held";
  EXPECT_DOUBLE_EQ(takePageInputBeforeIdle(ring, input, start + milliseconds(41), 50.0), 50.0);
  gfxMouse(&mouse);
  EXPECT_EQ(mouse.buttons, 0);
  EXPECT_EQ(mouse.x, 100);
}

TEST_F(PageInputTest, AFullQueueDropsTheNewestEvent) {
  for (uint32_t i = 0; i < PageEventRing::kSize; ++i) {
    ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Wheel, 1, 0, 0, 0}));
  }
  EXPECT_FALSE(postPageEvent(ring, {PageEventKind::Wheel, 1, 0, 0, 0}));
  takePageInput(ring, input, start);
  EXPECT_EQ(input.wheel, static_cast<int32_t>(PageEventRing::kSize));
  EXPECT_TRUE(postPageEvent(ring, {PageEventKind::Wheel, 1, 0, 0, 0}));
}

TEST_F(PageInputTest, LosingTheFocusReleasesHeldKeys) {
  ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Key, Key::F4, 1, 0, 0}));
  takePageInput(ring, input, start);
  ASSERT_TRUE(gfxKeyDown(Key::F4));
  ASSERT_TRUE(postPageEvent(ring, {PageEventKind::Focus, 0, 0, 0, 0}));
  takePageInput(ring, input, start + milliseconds(5));
  EXPECT_FALSE(gfxKeyDown(Key::F4));
}

}  // namespace
