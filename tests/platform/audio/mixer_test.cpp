// Mixing through the public operations on an engine without a device.
#include <gtest/gtest.h>

#include "platform/audio/sound_mixer.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// Drives the engine without a device, so sound advances only when a test calls mix() and the
// results can be checked to the exact frame. The usual path is to load a wave, create a sound on
// it, play it, mix some frames, then compare the samples and the remaining loop count. Output is
// interleaved stereo, so n frames give 2n samples. The fixture starts a fresh engine for its
// tests, which is why handle numbers can be expected to begin at 0.
class HeadlessEngine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sndStartHeadless(44100, 2), 1); }
  void TearDown() override { sndShutdown(); }

  // A sound on a 16-bit stereo file in the output format.
  int32_t soundOf(const std::vector<int16_t>& interleaved) { return loadPlayable(nativeWav(interleaved)); }
};

TEST_F(HeadlessEngine, WaveHandlesCountUpAndReuseTheLowestFreedNumber) {
  const std::vector<uint8_t> a = nativeWav(constantStereo(10, 100));
  EXPECT_EQ(loadWave(a), 0);
  EXPECT_EQ(loadWave(a), 1);
  EXPECT_EQ(loadWave(a), 2);
  EXPECT_EQ(loadWave(a), 3);
  // 2 is freed before 0, yet 0 is handed out first: reuse goes by the lowest number, not by the
  // order of freeing. With both taken again, the next load gets 4.
  EXPECT_EQ(sndFreeWave(2), 1);
  EXPECT_EQ(sndFreeWave(0), 1);
  EXPECT_EQ(sndFreeWave(0), 0) << "already freed";
  EXPECT_EQ(loadWave(a), 0);
  EXPECT_EQ(loadWave(a), 2);
  EXPECT_EQ(loadWave(a), 4);

  // Starts at 55 so that the -1 below must have been written by the failed load.
  int32_t wave = 55;
  const std::vector<uint8_t> garbage = {'n', 'o', 'p', 'e'};
  EXPECT_EQ(sndLoadWavFromMemory(garbage.data(), garbage.size(), &wave), 0);
  EXPECT_EQ(wave, -1);
  EXPECT_EQ(loadWave(a), 5) << "a failed load takes no number";
}

TEST_F(HeadlessEngine, SoundHandlesCountInCreationOrderAndStartSilent) {
  const std::vector<uint8_t> a = nativeWav(constantStereo(10, 100));
  const int32_t wave = loadWave(a);
  for (int32_t expected = 0; expected < 3; ++expected) {
    int32_t sound = -1;
    ASSERT_EQ(sndCreateSound(wave, &sound), 1);
    EXPECT_EQ(sound, expected);
    int32_t loops = -1;
    EXPECT_EQ(sndGetLoops(sound, &loops), 1);
    EXPECT_EQ(loops, 0);
  }
  std::vector<int16_t> out = mix(16);
  EXPECT_EQ(out, std::vector<int16_t>(32, 0)) << "created sounds do not play by themselves";

  int32_t sound = 77;
  // Wave 0 is the only one loaded, so 1 is the first number past the end.
  for (int32_t badWave : {-1, 1, 1000}) {
    EXPECT_EQ(sndCreateSound(badWave, &sound), 0);
  }
  // Unlike a failed load, which writes -1, a failed create leaves the caller's variable as it was.
  EXPECT_EQ(sound, 77);
}

TEST_F(HeadlessEngine, InvalidSoundHandlesFailAndLeaveLoopsUntouched) {
  const int32_t sound = soundOf(constantStereo(10, 100));
  ASSERT_EQ(sound, 0);
  for (int32_t bad : {-1, 1, 12345}) {
    int32_t loops = 42;
    EXPECT_EQ(sndGetLoops(bad, &loops), 0);
    EXPECT_EQ(loops, 42);
    EXPECT_EQ(sndPlaySound(bad, 1), 0);
  }
}

TEST_F(HeadlessEngine, FreeingAWaveSilencesAndInvalidatesItsSounds) {
  const int32_t sound = soundOf(constantStereo(1000, 500));
  ASSERT_EQ(sndPlaySound(sound, 3), 1);
  ASSERT_EQ(sndFreeWave(0), 1);
  EXPECT_EQ(mix(8), std::vector<int16_t>(16, 0));

  // The freed number goes to a new wave; the old sound must not play it.
  const std::vector<uint8_t> b = nativeWav(constantStereo(1000, 900));
  // Wave number 0 is in use again here, so a sound that remembered only the number would play the
  // wrong data.
  ASSERT_EQ(loadWave(b), 0);
  EXPECT_EQ(sndPlaySound(sound, 1), 0);
  int32_t loops = 42;
  EXPECT_EQ(sndGetLoops(sound, &loops), 0);
  EXPECT_EQ(loops, 42);
  EXPECT_EQ(mix(8), std::vector<int16_t>(16, 0));
}

TEST_F(HeadlessEngine, LoopsCountDownAtEachEndOfTheSound) {
  const int32_t sound = soundOf(constantStereo(100, 1000));
  ASSERT_EQ(sndPlaySound(sound, 3), 1);
  EXPECT_EQ(loopsOf(sound), 3);

  // The count drops with the last frame of a play: 99 of 100 frames leave it at 3, and one more
  // makes it 2.
  std::vector<int16_t> out = mix(99);
  EXPECT_EQ(loopsOf(sound), 3);
  out = mix(1);
  EXPECT_EQ(loopsOf(sound), 2) << "first end";
  // 100 frames finish the second play and 50 go into the third, which leaves 1.
  out = mix(150);
  EXPECT_EQ(loopsOf(sound), 1) << "second end, halfway through the third play";
  EXPECT_EQ(out, std::vector<int16_t>(300, 1000)) << "plays follow each other without a gap";

  out = mix(100);
  EXPECT_EQ(loopsOf(sound), 0);
  // The third play has 50 frames left, which is 100 samples; silence fills the rest of the buffer.
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], i < 100 ? 1000 : 0) << "sample " << i;
  }
  out = mix(50);
  EXPECT_EQ(out, std::vector<int16_t>(100, 0));
  EXPECT_EQ(loopsOf(sound), 0) << "stays finished";
}

TEST_F(HeadlessEngine, PlayingAgainRestartsFromTheBeginningOnTheSameVoice) {
  std::vector<int16_t> ramp;
  // Left holds the frame number and right its negative, so a sample shows which frame and channel
  // it came from.
  for (int16_t frame = 0; frame < 200; ++frame) {
    ramp.push_back(frame);
    ramp.push_back(static_cast<int16_t>(-frame));
  }
  const int32_t sound = soundOf(ramp);
  ASSERT_EQ(sndPlaySound(sound, 1), 1);
  std::vector<int16_t> out = mix(60);
  // Sample 118 is the left channel of frame 59, the last of the 60 mixed.
  EXPECT_EQ(out[118], 59);

  ASSERT_EQ(sndPlaySound(sound, 2), 1);
  EXPECT_EQ(loopsOf(sound), 2);
  // The new play starts at frame 0 at once; the cut one fades out beside it
  // for a few milliseconds instead of stopping mid-waveform.
  out = mix(kMixFadeFrames + 3);
  EXPECT_EQ(out[0], 60) << "new play's frame 0 plus the old play's frame 60, not yet faded";
  EXPECT_EQ(out[1], -60);
  for (int32_t f = kMixFadeFrames; f < kMixFadeFrames + 3; ++f) {
    EXPECT_EQ(out[2 * f], f % 200) << "frame " << f << ": the new play alone, in its second loop";
    EXPECT_EQ(out[2 * f + 1], -(f % 200));
  }
  EXPECT_EQ(loopsOf(sound), 1) << "one of the new plays done; the fading one does not count";

  // A finished sound restarts too.
  out = mix(397 - kMixFadeFrames);
  // The two mix calls since the restart add up to 400 frames whatever the fade length, exactly two
  // plays of 200.
  EXPECT_EQ(loopsOf(sound), 0);
  ASSERT_EQ(sndPlaySound(sound, 1), 1);
  out = mix(2);
  // The earlier play had run out by itself, so no fading tail is mixed into the new one.
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 1, -1}));
}

TEST_F(HeadlessEngine, ZeroOrNegativeLoopsPlayEndlessly) {
  const int32_t sound = soundOf(constantStereo(10, 300));
  // The last value is the lowest int32_t, written as a subtraction because 2147483648 does not fit
  // in an int.
  for (int32_t loops : {0, -1, -2147483647 - 1}) {
    ASSERT_EQ(sndPlaySound(sound, loops), 1);
    EXPECT_EQ(loopsOf(sound), 2147483647) << loops;
  }
  std::vector<int16_t> out = mix(1000);
  // 1,000 frames of a 10-frame sound pass its end 100 times, and endless plays count down from the
  // maximum too.
  EXPECT_EQ(loopsOf(sound), 2147483647 - 100);
  EXPECT_EQ(out, std::vector<int16_t>(2000, 300));
}

TEST_F(HeadlessEngine, SumsAreWideAndLoudOnesStayUnderTheCeilingInsteadOfWrapping) {
  struct Case {
    std::vector<int16_t> levels;  // one sound per level, all sounding together
    int16_t expected;
  };
  // The nine-sound case sums to 4 * 32767 - 4 * 32768 + 1 = -3. Clipping after each addition would
  // give something else, so limiting has to wait for the full sum.
  const std::vector<Case> cases = {
      {{30000, 20000}, kMixCeiling},
      {{30000, 20000, -5000}, kMixCeiling},
      {{-30000, -20000}, -kMixCeiling},
      {{32767, 32767, 32767, 32767, -32768, -32768, -32768, -32768, 1}, -3},
      {{30000, 20000, -30000, -20000, -5000}, -5000},
      {{32767, 1}, kMixCeiling},
      {{-32768, -1}, -kMixCeiling},
      {{20000, 11130}, kMixCeiling},  // exactly at the ceiling: as it is
  };
  for (const Case& c : cases) {
    // A fresh engine each time: a limited sum holds the level down a while.
    TearDown();
    SetUp();
    for (int16_t level : c.levels) {
      const int32_t sound = soundOf(constantStereo(20, level));
      ASSERT_GE(sound, 0);
      sndPlaySound(sound, 1);
    }
    // All 40 samples must match, so the limit has to hold from the very first frame.
    EXPECT_EQ(mix(20), std::vector<int16_t>(40, c.expected)) << "case with " << c.levels.size() << " sounds";
  }
}

TEST_F(HeadlessEngine, TwoHundredFiftySixSoundsSoundAtOnceAndTheOldestGivesWay) {
  // Every sample is 1, so a mixed sample equals the number of sounds playing.
  const std::vector<uint8_t> one = nativeWav(constantStereo(100, 1));
  const int32_t wave = loadWave(one);
  std::vector<int32_t> sounds(257);
  for (int32_t& s : sounds) {
    ASSERT_EQ(sndCreateSound(wave, &s), 1);
  }
  for (int32_t i = 0; i < 256; ++i) {
    sndPlaySound(sounds[static_cast<size_t>(i)], 1);
  }
  EXPECT_EQ(mix(1), std::vector<int16_t>(2, 256));

  sndPlaySound(sounds[256], 1);
  EXPECT_EQ(loopsOf(sounds[0]), 0) << "the oldest voice went to the new sound";
  EXPECT_EQ(loopsOf(sounds[1]), 1);
  EXPECT_EQ(loopsOf(sounds[256]), 1);
  // Still 256 and not 257: one play came in and one went out.
  EXPECT_EQ(mix(1), std::vector<int16_t>(2, 256));

  // The first sound lost its voice above, so playing it needs a new one and pushes out the second
  // sound.
  sndPlaySound(sounds[0], 1);
  EXPECT_EQ(loopsOf(sounds[1]), 0) << "then the next oldest";
  EXPECT_EQ(loopsOf(sounds[0]), 1);
}

TEST(EngineNotStarted, EveryCallFailsHarmlessly) {
  // Stops any engine an earlier test in this process may have left running.
  sndShutdown();
  const std::vector<uint8_t> a = nativeWav(constantStereo(10, 100));
  int32_t wave = 5;
  EXPECT_EQ(sndLoadWavFromMemory(a.data(), a.size(), &wave), 0);
  // The load resets its output to -1 even with no engine, while the calls below leave theirs
  // untouched.
  EXPECT_EQ(wave, -1);
  int32_t sound = 9;
  EXPECT_EQ(sndCreateSound(0, &sound), 0);
  EXPECT_EQ(sound, 9);
  EXPECT_EQ(sndPlaySound(0, 1), 0);
  int32_t loops = 42;
  EXPECT_EQ(sndGetLoops(0, &loops), 0);
  EXPECT_EQ(loops, 42);
  EXPECT_EQ(sndFreeWave(0), 0);
  int64_t frames = 3;
  EXPECT_EQ(sndWaveFrames(0, &frames), 0);
  EXPECT_EQ(frames, 3);
  std::vector<int16_t> out = mix(4);
  EXPECT_EQ(out, std::vector<int16_t>(8, -7)) << "nothing written";
  EXPECT_STREQ(sndOutputError(), "");
}

TEST(EngineNotStarted, NullOutPointersFail) {
  // This test has no fixture, so it starts the engine and shuts it down itself.
  ASSERT_EQ(sndStartHeadless(44100, 2), 1);
  const std::vector<uint8_t> a = nativeWav(constantStereo(10, 100));
  EXPECT_EQ(sndLoadWavFromMemory(a.data(), a.size(), nullptr), 0);
  EXPECT_EQ(loadWave(a), 0) << "the null call loaded nothing";
  EXPECT_EQ(sndCreateSound(0, nullptr), 0);
  EXPECT_EQ(sndGetLoops(0, nullptr), 0);
  sndShutdown();
}

}  // namespace

namespace {

TEST_F(HeadlessEngine, ASoundsLevelScalesItNowAndForItsLaterPlaysAndOnlyIt) {
  const int32_t loud = soundOf(constantStereo(64, 1000));
  const int32_t other = soundOf(constantStereo(64, 10));
  // Endless plays, so neither sound runs out during the mixing below.
  ASSERT_EQ(sndPlaySound(loud, 0), 1);
  ASSERT_EQ(sndPlaySound(other, 0), 1);
  EXPECT_EQ(mix(4), std::vector<int16_t>(8, 1010)) << "level 1 is the sound as loaded";

  ASSERT_EQ(sndSetSoundLevel(loud, 0.25f), 1);
  // 1000 * 0.25 + 10 = 260: only the first sound is scaled.
  EXPECT_EQ(mix(4), std::vector<int16_t>(8, 260)) << "the sounding play follows at once";
  ASSERT_EQ(sndPlaySound(loud, 0), 1);  // restarted: the old play fades, the new keeps the level
  // Mixes past the fade of the cut play, which would otherwise add to the sum checked next.
  mix(kMixFadeFrames);
  EXPECT_EQ(mix(4), std::vector<int16_t>(8, 260));

  ASSERT_EQ(sndSetSoundLevel(loud, 0.0f), 1);
  EXPECT_EQ(mix(4), std::vector<int16_t>(8, 10));
  EXPECT_EQ(sndSetSoundLevel(-1, 0.5f), 0);
  EXPECT_EQ(sndSetSoundLevel(99, 0.5f), 0);
}

}  // namespace
