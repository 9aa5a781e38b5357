#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/tick.h"
#include "game/payout.h"
#include "game/reels.h"
#include "game/rules_support.h"
#include "platform/audio/sound_engine.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

namespace {

// Ten seconds of 8 kHz mono silence: long enough that a play is still
// sounding when the test reads its loops. One file a process: ctest runs the
// cases side by side, and one rewriting a shared file under another's load
// made that one skip.
std::string writeSilence() {
  const std::string path = ::testing::TempDir() + "rules_effect_silence_" + std::to_string(getpid()) + ".wav";
  soundtest::writeFile(path, soundtest::wavBytes(soundtest::wavFormat(1, 1, 8000, 16),
                                                 soundtest::pcm16(std::vector<int16_t>(8000 * 10, 0))));
  return path;
}

// Each test gets fresh sounds in slots 1 to 4 and reads what was played from
// the loops still to come.
class EffectPlays : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No sound device is needed: the silent output driver mixes all the same.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engineRunning = sndInit(44100, 2, 3, 2048, -1) != 0;
    why = engineRunning ? "the test sound did not load" : std::string("no sound output: ") + sndOutputError();
    const std::string silence = writeSilence();
    if (engineRunning) engineRunning = sndLoadWav(silence.c_str(), &wave) == 1;
    std::remove(silence.c_str());  // loaded: the engine keeps the samples
  }

  void SetUp() override {
    if (!engineRunning) GTEST_SKIP() << why;
    for (int32_t slot = kSlotCoinDrop; slot <= kSlotPayout; ++slot)
      ASSERT_EQ(sndCreateSound(wave, &state.soundSet.slots[slot]), 1);
    testSetClock(100.0);
    testSetRandomSource([] { return 0.5; });
    testClearInput();
  }
  void TearDown() override {
    testClearClock();
    testSetRandomSource({});
    testClearInput();
  }

  int32_t loopsLeft(int32_t slot) {
    int32_t loops = -1;
    EXPECT_EQ(sndGetLoops(state.soundSet.slots[slot], &loops), 1);
    return loops;
  }

  void payingTick(const std::string& letters, int32_t bet, int32_t jackpot) {
    state.bet = bet;
    state.jackpot = jackpot;
    state.flagReelsIdle = 0;
    state.currentReel = kReelCount;
    setReels(state, letters);
    updateReels(state);
  }

  static inline bool engineRunning = false;
  static inline int32_t wave = -1;
  static inline std::string why;
  GameState state;
  TraceCapture trace;
};

TEST_F(EffectPlays, SpinStartAndReelRest) {
  startSpin(state);  // no bet
  EXPECT_EQ(loopsLeft(kSlotSlotPayoff), 0);
  state.bet = 1;
  startSpin(state);
  EXPECT_EQ(loopsLeft(kSlotSlotPayoff), 1);
  EXPECT_EQ(loopsLeft(kSlotSpinStop), 0);
  while (state.currentReel == 0) updateReels(state);
  EXPECT_EQ(loopsLeft(kSlotSpinStop), 1);
}

TEST_F(EffectPlays, PayoutOnceUpToAThousandAndTenLoopsAbove) {
  payingTick("ABCEF", 3, 1000);
  EXPECT_EQ(loopsLeft(kSlotPayout), 0) << "no win, no sound";
  payingTick("DDDDD", 3, 1000);
  EXPECT_EQ(state.lastWin, 1000);
  EXPECT_EQ(loopsLeft(kSlotPayout), 1);
  payingTick("DDDDD", 3, 1001);
  EXPECT_EQ(state.lastWin, 1001);
  EXPECT_EQ(loopsLeft(kSlotPayout), 10);
}

TEST_F(EffectPlays, CoinDropOnlyWhenAnActionIsAccepted) {
  state.coins = 0;
  testSetKey(kBetOneKey, true);  // bet one without coins
  handleControls(state);
  EXPECT_EQ(loopsLeft(kSlotCoinDrop), 0);
  testSetKey(kInsertCoinKey, true);
  handleControls(state);
  EXPECT_EQ(loopsLeft(kSlotCoinDrop), 1);
  EXPECT_EQ(state.coins, 1);
}

}  // namespace
