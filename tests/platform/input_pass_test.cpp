// One look at the event pump for a pass's input queries, and one a query
// outside a pass, whatever the queries are.
#include <gtest/gtest.h>

#include <thread>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/platform_input.h"

namespace {

int32_t looks = 0;
void countingPump() { ++looks; }

// No window is open here: the counting pump stands in for the window's.
class InputPassTest : public testing::Test {
 protected:
  void SetUp() override {
    looks = 0;
    inputSetPump(countingPump);
  }
  void TearDown() override {
    gfxEndInputPass();
    inputSetPump(nullptr);
  }
  static void queryAll() {
    gfxKeyDown(Key::F1);
    gfxKeyPressedWithAlt(Key::Enter);
    GfxMouseState mouse;
    gfxMouse(&mouse);
    gfxKeyDown(Key::Escape);
  }
};

TEST_F(InputPassTest, OutsideAPassEveryQueryLooks) {
  queryAll();
  EXPECT_EQ(looks, 4);
}

TEST_F(InputPassTest, APassLooksOnceAtItsFirstQuery) {
  gfxBeginInputPass();
  EXPECT_EQ(looks, 0) << "beginning a pass looks at nothing yet";
  queryAll();
  EXPECT_EQ(looks, 1);
  gfxEndInputPass();
  gfxBeginInputPass();
  queryAll();
  EXPECT_EQ(looks, 2) << "the next pass looks again";
  gfxEndInputPass();
  queryAll();
  EXPECT_EQ(looks, 6) << "after the pass, every query looks again";
}

TEST_F(InputPassTest, APassBelongsToItsOwnThread) {
  gfxBeginInputPass();
  queryAll();
  std::thread other([] { queryAll(); });
  other.join();
  EXPECT_EQ(looks, 5);
}

}  // namespace
