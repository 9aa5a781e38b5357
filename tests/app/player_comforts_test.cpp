// Mute, volume and the full-screen keys: what the player changes reaches the
// mixer, the speaker mark shows for it, and SPIN keeps its Enter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/frame_loop.h"
#include "game/key_bindings.h"
#include "app/player_comforts.h"
#include "platform/audio/sound_engine.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

namespace {

class Comforts : public ::testing::Test {
 protected:
  void SetUp() override {
    testClearInput();
    testSetClock(100.0);
    ASSERT_EQ(sndStartHeadless(44100, 2), 1);
  }
  void TearDown() override {
    sndShutdown();
    testClearInput();
    testClearClock();
  }
  // The comforts look once with the key down and once with it up. Without the second look the
  // latch would still hold the press, and a repeated tap of the same key would not count as new.
  void tap(int32_t key) {
    testSetKey(key, true);
    handlePlayerComforts(comforts, latches);
    testSetKey(key, false);
    handlePlayerComforts(comforts, latches);
  }
  PlayerComforts comforts;
  KeyLatches latches;
};

TEST_F(Comforts, VolumeStepsAreThreeDecibelsAndClampAtBothEnds) {
  struct Step {
    int32_t key;
    int32_t volume;
    double decibels;  // of the master gain; -inf for silence
  };
  // The steps run in order on one object, so each expected volume builds on the row before. One
  // step down gives a gain of 10^(-3/20), about 0.708, which the logarithm below turns back into
  // -3.
  const std::vector<Step> steps = {
      {kVolumeUpKeys[0], 10, 0},  // already at the top
      {kVolumeDownKeys[0], 9, -3},
      {kVolumeDownKeys[1], 8, -6},  // the keypad's minus
      {kVolumeUpKeys[1], 9, -3},    // the keypad's plus
  };
  for (const Step& s : steps) {
    tap(s.key);
    EXPECT_EQ(comforts.volume, s.volume);
    EXPECT_NEAR(20 * std::log10(masterGainFor(comforts)), s.decibels, 1e-4);
  }
  // The steps above end at 9, so nine taps reach 0 and the last three must be held there.
  for (int i = 0; i < 12; ++i) tap(kVolumeDownKeys[0]);
  EXPECT_EQ(comforts.volume, 0);
  EXPECT_EQ(masterGainFor(comforts), 0.0f);
}

TEST_F(Comforts, MuteTogglesAndAVolumeKeyEndsIt) {
  tap(kMuteKey);
  EXPECT_TRUE(comforts.muted);
  EXPECT_EQ(masterGainFor(comforts), 0.0f);
  tap(kMuteKey);
  EXPECT_FALSE(comforts.muted);
  EXPECT_EQ(masterGainFor(comforts), 1.0f);
  tap(kMuteKey);
  // One key press does two things here: it lifts the mute and still takes its step, from 10 to 9.
  tap(kVolumeDownKeys[0]);
  EXPECT_FALSE(comforts.muted);
  EXPECT_EQ(comforts.volume, 9);
}

TEST_F(Comforts, TheMixerFollowsTheSetting) {
  // A constant signal makes any output sample a direct reading of the gain in force.
  const int32_t sound = soundtest::loadPlayable(soundtest::nativeWav(soundtest::constantStereo(44100, 8000)));
  ASSERT_GE(sound, 0);
  sndPlaySound(sound, 1);
  const auto level = [] {
    std::vector<int16_t> out(2 * 1024);
    sndMixInto(out.data(), 1024);  // the first call glides to a new setting
    sndMixInto(out.data(), 1024);
    // The last sample of the second block lies well past the glide, so it shows the settled level.
    return out.back();
  };
  EXPECT_EQ(level(), 8000);
  tap(kVolumeDownKeys[0]);
  tap(kVolumeDownKeys[0]);
  // Two steps down are -6 dB: 8000 * 0.501 is about 4009.5, and the tolerance of 1 leaves room for
  // rounding to 16 bits.
  EXPECT_NEAR(level(), 8000 * std::pow(10.0, -6.0 / 20), 1.0);
  tap(kMuteKey);
  EXPECT_EQ(level(), 0);
  tap(kMuteKey);
  EXPECT_NEAR(level(), 8000 * std::pow(10.0, -6.0 / 20), 1.0) << "unmuted at the volume it had";
}

TEST_F(Comforts, SpeakerMarkShowsTwoSecondsAfterAChangeAndWhileMuted) {
  EXPECT_FALSE(speakerMarkDue(comforts, 100.0)) << "nothing changed yet";
  tap(kVolumeDownKeys[0]);
  // The tap came at clock 100.0, so the mark is due up to, but not including, 102.0.
  EXPECT_TRUE(speakerMarkDue(comforts, 101.9));
  EXPECT_FALSE(speakerMarkDue(comforts, 102.0));
  tap(kMuteKey);
  // Mute has no time limit, hence a reading far beyond the two seconds.
  EXPECT_TRUE(speakerMarkDue(comforts, 5000.0));
}

TEST_F(Comforts, PlainEnterIsLeftForSpinAndAltEnterIsTaken) {
  testSetKey(kSpinEnterKey, true);
  handlePlayerComforts(comforts, latches);
  EXPECT_TRUE(keyPressedOnce(latches, kSpinEnterKey)) << "the press is still there for SPIN";
  testSetKey(kSpinEnterKey, false);
  // Reading the key while it is up lets the latch go, so the Enter of the chord below counts as a
  // new press.
  keyPressedOnce(latches, kSpinEnterKey);

  testSetKey(Key::Alt, true);
  testSetKey(kSpinEnterKey, true);
  handlePlayerComforts(comforts, latches);
  EXPECT_FALSE(keyPressedOnce(latches, kSpinEnterKey)) << "Alt+Enter went to the full-screen switch";
}

// Alt down and up again before the comforts read the Enter pressed with it.
TEST_F(Comforts, QuickAltEnterChordIsTaken) {
  testSetKey(Key::Alt, true);
  testSetKey(kSpinEnterKey, true);
  // Alt is already up when the comforts look, so asking whether it is held now would miss the
  // chord; it has to be known from the moment Enter went down.
  testSetKey(Key::Alt, false);
  handlePlayerComforts(comforts, latches);
  EXPECT_FALSE(keyPressedOnce(latches, kSpinEnterKey)) << "the chord's Enter was left for SPIN";
}

}  // namespace
