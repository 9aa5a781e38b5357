// The whole run: start-up, one pass of the loop and teardown.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "game/key_bindings.h"
#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

namespace {

using namespace soundtest;

const char* const kLoadOrder[] = {"casino", "slot_payoff", "coin_drop", "spinstop", "payout"};

// The clock stands still, so the loop is never granted a tick: what happens
// comes from the input half of the pass alone.
class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sndShutdown();
    // Ten seconds each: still sounding when the run is over.
    for (const char* name : kLoadOrder)
      writeFile(std::string("sounds/") + name + ".wav", wavBytes(wavFormat(1, 1, 8000, 8), pcm8(80000, 128)));
    testClearInput();
    testSetClock(5000.0);
  }
  void TearDown() override {
    testClearInput();
    testClearClock();
    gfxCloseWindow();
    sndShutdown();
  }
  TempWorkDir dir;
};

TEST_F(WholeRun, EscapeHeldAtStartEndsAfterOnePassThatStillRunsTheControls) {
  testSetKey(kQuitKey, true);
  testSetKey(kInsertCoinKey, true);
  const int64_t framesBefore = gfxPresentCount();
  std::vector<std::string> trace;
  testSetTraceSink([&](const std::string& line) { trace.push_back(line); });
  const int status = runGame();
  testSetTraceSink(nullptr);
  if (status != 0) GTEST_SKIP() << "no window: " << gfxWindowError();

  EXPECT_EQ(gfxPresentCount(), framesBefore) << "no tick was due";
  // Start-up traced the engine and the five loads; the pass added nothing.
  ASSERT_EQ(trace.size(), 16u);
  EXPECT_EQ(trace[0], "Sound Initialized!");
  EXPECT_EQ(trace[15], "Sound Loaded #4");
  // F1 was acted on in that pass: coin_drop (sound 2) plays; the ambience
  // waits for a tick.
  int32_t loops = -1;
  ASSERT_EQ(sndGetLoops(2, &loops), 1);
  EXPECT_EQ(loops, 1);
  ASSERT_EQ(sndGetLoops(0, &loops), 1);
  EXPECT_EQ(loops, 0);
}

}  // namespace
