#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/testing/test_hooks.h"

namespace {

// Runs under the dummy video driver; each test opens and closes the window.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    testClearInput();
    ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  }
  void TearDown() override {
    testClearInput();
    gfxCloseWindow();
  }
};

TEST_F(WindowTest, SurfaceIsTargetNullptr) {
  GfxImageInfo info;
  ASSERT_EQ(gfxImageInfo(nullptr, &info), 1);
  EXPECT_EQ(info.width, 800);
  EXPECT_EQ(info.height, 600);
  EXPECT_EQ(info.bytesPerPixel, 4);
  EXPECT_EQ(info.pitch, 3200);
  ASSERT_NE(info.pixels, nullptr);

  gfxBox(nullptr, 0, 0, 799, 599, 0xFF112233u, GfxBoxStyle::Filled, false);
  gfxClear();
  for (int i = 0; i < 800 * 600; ++i) ASSERT_EQ(info.pixels[i], 0xFF000000u) << i;

  GfxImage* dot = gfxCreateImage(2, 2);
  dot->pixels = {1, 2, 3, 4};
  gfxBlit(nullptr, 798.5f, 598.4f, dot, nullptr, GfxBlitMode::Opaque);
  EXPECT_EQ(info.pixels[598 * 800 + 799], 1u);  // clipped at the window's corner
  EXPECT_EQ(info.pixels[599 * 800 + 799], 3u);
  EXPECT_EQ(info.pixels[598 * 800 + 798], 0xFF000000u);
  gfxDestroyImage(dot);
}

TEST_F(WindowTest, TitleKeeps127Characters) {
  gfxSetTitle("Torvel Slots");
  EXPECT_EQ(gfxWindowTitle(), "Torvel Slots");
  std::string longTitle;
  for (int i = 0; i < 200; ++i) longTitle += static_cast<char>('a' + i % 26);
  gfxSetTitle(longTitle);
  EXPECT_EQ(gfxWindowTitle(), longTitle.substr(0, 127));
}

TEST_F(WindowTest, OnlyTheOutermostUnlockPresents) {
  int64_t start = gfxPresentCount();
  gfxLock();
  gfxLock();
  gfxUnlock(-1, -1);
  EXPECT_EQ(gfxPresentCount(), start);
  gfxUnlock(-1, -1);
  EXPECT_EQ(gfxPresentCount(), start + 1);
  gfxUnlock(-1, -1);  // unbalanced: nothing to present
  EXPECT_EQ(gfxPresentCount(), start + 1);
  gfxLock();
  gfxUnlock(100, 199);
  EXPECT_EQ(gfxPresentCount(), start + 2);
}

TEST_F(WindowTest, ClosedWindowIsGone) {
  gfxCloseWindow();
  GfxImageInfo info;
  EXPECT_EQ(gfxImageInfo(nullptr, &info), 0);
  int64_t presents = gfxPresentCount();
  gfxLock();
  gfxUnlock(-1, -1);
  gfxClear();
  EXPECT_EQ(gfxPresentCount(), presents);
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1);
  EXPECT_EQ(gfxImageInfo(nullptr, &info), 1);
}

TEST_F(WindowTest, InjectedKeysAreReportedByScancode) {
  EXPECT_FALSE(gfxKeyDown(59));
  testSetKey(59, true);
  testSetKey(1, true);
  EXPECT_TRUE(gfxKeyDown(59));
  EXPECT_TRUE(gfxKeyDown(1));
  EXPECT_FALSE(gfxKeyDown(60));
  testSetKey(1, false);
  EXPECT_FALSE(gfxKeyDown(1));
  EXPECT_TRUE(gfxKeyDown(59));
  testSetKey(200, true);
  testSetKey(-3, true);
  for (int32_t code : {-1, 128, 200, 255, 1000}) EXPECT_FALSE(gfxKeyDown(code)) << code;
  EXPECT_TRUE(gfxKeyDown(127) == false);
  testClearInput();
  EXPECT_FALSE(gfxKeyDown(59));
}

TEST_F(WindowTest, MouseIsAllMinusOneWithoutAPointer) {
  GfxMouseState state{5, 5, 5, 5, 5};
  EXPECT_EQ(gfxMouse(&state), 0);
  EXPECT_EQ(state.x, -1);
  EXPECT_EQ(state.y, -1);
  EXPECT_EQ(state.wheel, -1);
  EXPECT_EQ(state.buttons, -1);
  EXPECT_EQ(state.clip, -1);

  testSetMouse({150, 430, 2, 1, 0});
  ASSERT_EQ(gfxMouse(&state), 1);
  EXPECT_EQ(state.x, 150);
  EXPECT_EQ(state.y, 430);
  EXPECT_EQ(state.wheel, 2);
  EXPECT_EQ(state.buttons, 1);
  EXPECT_EQ(state.clip, 0);

  testSetMouse({-1, 430, 0, 1, 0});  // outside the window: everything -1
  EXPECT_EQ(gfxMouse(&state), 0);
  EXPECT_EQ(state.y, -1);
  EXPECT_EQ(state.buttons, -1);

  testClearInput();
  EXPECT_EQ(gfxMouse(&state), 0);
  EXPECT_EQ(state.x, -1);
}

// A key pressed and released between two pumps (the pumps are up to 10 ms
// apart between frames) is seen held by the next input call, then released.
TEST_F(WindowTest, AKeyTapQuickerThanOnePumpIsSeenOnce) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  gfxKeyDown(59);  // pumps whatever the window's opening queued
  testQueueKeyTap(59);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(gfxKeyDown(59)) << "the tap was lost";
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(gfxKeyDown(59)) << "the key stayed down";
}

// Alt+Enter as one quick chord: Alt went down in one pump, and Enter's press
// and release and Alt's release all came in the next. Alt is up by the time
// the Enter is read, but the press itself came with Alt.
TEST_F(WindowTest, AnEnterPressedWithAltKeepsItsAltOnceAltIsUp) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  gfxKeyDown(Key::Alt);  // pumps whatever the window's opening queued
  testQueueKey(Key::Alt, true, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(gfxKeyDown(Key::Alt));
  testQueueKey(Key::Enter, true, true);
  testQueueKey(Key::Enter, false, true);
  testQueueKey(Key::Alt, false, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(gfxKeyDown(Key::Enter)) << "the tap was lost";
  EXPECT_FALSE(gfxKeyDown(Key::Alt));
  EXPECT_TRUE(gfxKeyPressedWithAlt(Key::Enter)) << "the Enter's Alt was judged by the next read";
  // Alt tapped and let go, then Enter, all in one pump: Alt still reads as
  // held until the next pump, but the Enter came without it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_FALSE(gfxKeyDown(Key::Enter));
  testQueueKey(Key::Alt, true, false);
  testQueueKey(Key::Alt, false, true);
  testQueueKey(Key::Enter, true, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(gfxKeyDown(Key::Enter));
  EXPECT_FALSE(gfxKeyPressedWithAlt(Key::Enter)) << "a plain Enter was taken for Alt+Enter";
}

// A flood of clicks is handled a bounded batch per pump, so the frame loop
// gets its turn between batches, and what waits behind the flood still comes.
TEST_F(WindowTest, AFloodOfEventsIsHandledABatchAtATime) {
  ASSERT_EQ(testQueueClickFlood(5000), 5000);
  const int32_t queued = testQueuedEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the next input call pumps
  EXPECT_FALSE(gfxKeyDown(1)) << "one pump went through the whole flood";
  const int32_t left = testQueuedEvents();
  EXPECT_GT(left, 0);
  EXPECT_LT(left, queued) << "the pump handled nothing";
  int pumps = 1;
  while (!gfxKeyDown(1) && pumps < 5000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++pumps;
  }
  EXPECT_TRUE(gfxKeyDown(1)) << "the Escape behind the flood never arrived";
  EXPECT_EQ(testQueuedEvents(), 0);
}

TEST(WindowFailure, ReportsTheDriversErrorText) {
  // A fresh process, so the video driver is chosen anew.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
        bool failed = gfxOpenWindow(800, 600, 32, 1, false, true, 0) == 0;
        GfxImageInfo info;
        bool noSurface = gfxImageInfo(nullptr, &info) == 0;
        std::fprintf(stderr, "error text: %s\n", gfxWindowError().c_str());
        std::exit(failed && noSurface && !gfxWindowError().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "error text: .+");
}

// USB keyboard usages (what SDL scancodes number) to PC set 1.
TEST(ScancodeMap, MainBlockFunctionKeysKeypadAndArrows) {
  const std::pair<int32_t, int32_t> cases[] = {
      {41, 1},   {30, 2},   {38, 10},  {39, 11},  {45, 12},  {46, 13},  {42, 14},  {43, 15},
      {20, 16},  {26, 17},  {19, 25},  {47, 26},  {48, 27},  {40, 28},  {224, 29}, {4, 30},
      {22, 31},  {15, 38},  {51, 39},  {52, 40},  {53, 41},  {225, 42}, {49, 43},  {29, 44},
      {27, 45},  {16, 50},  {54, 51},  {55, 52},  {56, 53},  {229, 54}, {85, 55},  {226, 56},
      {44, 57},  {57, 58},  {58, 59},  {61, 62},  {67, 68},  {83, 69},  {71, 70},  {95, 71},
      {96, 72},  {97, 73},  {86, 74},  {92, 75},  {93, 76},  {94, 77},  {87, 78},  {89, 79},
      {90, 80},  {91, 81},  {98, 82},  {99, 83},  {68, 87},  {69, 88},  {82, 72},  {80, 75},
      {79, 77},  {81, 80},  {0, 0},    {104, 0},  {227, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pcScancodeForUsbKey(c.first), c.second) << "usage " << c.first;
}

}  // namespace
