// A game controller plugged in while the game runs: its buttons read as the
// keys they are bound to, and nothing stays held when it goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks.h"

namespace {

// B and Y share F1, so one of them can be let go while the other still holds the key. X has no
// entry, and the first test relies on that.
constexpr GfxPadBinding kBindings[] = {{PadButton::A, Key::F4}, {PadButton::B, Key::F1}, {PadButton::Y, Key::F1}};

// Lets the window's pump run until done() holds, for at most a second.
bool pumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) {
    // The answer is thrown away: done() may ask for nothing but the pad count, so the pump is run
    // here rather than left to it.
    gfxKeyDown(Key::F1);  // pumps
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look, for a condition that came true during the final sleep. A false result therefore
  // means that at least a full second went by without it.
  return done();
}

class Gamepad : public testing::Test {
 protected:
  void SetUp() override {
    testClearInput();
    ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
    gfxBindPadButtons(kBindings, std::size(kBindings));
    // A skip here leaves out the test's body, but TearDown() still runs, so the window is closed
    // and the bindings are dropped.
    if (!testAttachVirtualPad()) GTEST_SKIP() << "SDL offers no virtual controller";
    ASSERT_TRUE(pumpUntil([] { return gfxPadCount() == 1; })) << "the controller was not seen";
  }
  void TearDown() override {
    testDetachVirtualPad();
    gfxBindPadButtons(nullptr, 0);
    gfxCloseWindow();
  }
};

TEST_F(Gamepad, ButtonsReadAsTheirKeysWhileHeld) {
  EXPECT_FALSE(gfxKeyDown(Key::F4));
  testSetVirtualPadButton(PadButton::A, true);
  EXPECT_TRUE(pumpUntil([] { return gfxKeyDown(Key::F4); }));
  EXPECT_FALSE(gfxKeyDown(Key::F1)) << "only A's key";
  testSetVirtualPadButton(PadButton::A, false);
  EXPECT_TRUE(pumpUntil([] { return !gfxKeyDown(Key::F4); }));
  testSetVirtualPadButton(PadButton::X, true);  // bound to nothing
  // The passing case takes the whole second, since neither key may show up at any look during it.
  EXPECT_FALSE(pumpUntil([] { return gfxKeyDown(Key::F1) || gfxKeyDown(Key::F4); }));
}

TEST_F(Gamepad, AKeyBoundToTwoButtonsStaysHeldWhileEitherIs) {
  testSetVirtualPadButton(PadButton::B, true);
  testSetVirtualPadButton(PadButton::Y, true);
  ASSERT_TRUE(pumpUntil([] { return gfxKeyDown(Key::F1); }));
  testSetVirtualPadButton(PadButton::B, false);
  EXPECT_FALSE(pumpUntil([] { return !gfxKeyDown(Key::F1); })) << "Y still holds it";
  testSetVirtualPadButton(PadButton::Y, false);
  EXPECT_TRUE(pumpUntil([] { return !gfxKeyDown(Key::F1); }));
}

TEST_F(Gamepad, UnpluggedWhileHeldReleasesItsKeysAndPluggingInAgainWorks) {
  testSetVirtualPadButton(PadButton::A, true);
  // F4 has to be seen down before the pad goes, or the release checked below would hold without
  // anything having been released.
  ASSERT_TRUE(pumpUntil([] { return gfxKeyDown(Key::F4); }));
  testDetachVirtualPad();
  EXPECT_TRUE(pumpUntil([] { return gfxPadCount() == 0 && !gfxKeyDown(Key::F4); }));
  ASSERT_TRUE(testAttachVirtualPad());
  ASSERT_TRUE(pumpUntil([] { return gfxPadCount() == 1; }));
  // A is pressed anew on the second controller, and the bindings made in SetUp() must still apply
  // to it without another call.
  testSetVirtualPadButton(PadButton::A, true);
  EXPECT_TRUE(pumpUntil([] { return gfxKeyDown(Key::F4); }));
}

}  // namespace
