// What the mixer does beyond summing: it keeps loud overlaps under full
// scale, fades out a play that a restart cuts short, and applies the
// player's master gain without touching the plays themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/sound_engine.h"
#include "platform/audio/sound_mixer.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// A stereo sine of frames frames, starting at phase 0.
std::vector<int16_t> sineStereo(int64_t frames, double hertz, double amplitude, double phase = 0) {
  std::vector<int16_t> out;
  for (int64_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(phase + 2 * M_PI * hertz * i / 44100)));
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

int peakOf(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// Largest change from one frame to the next, over both channels.
int largestStep(const std::vector<int16_t>& s) {
  int step = 0;
  for (size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
  return step;
}

class MixerShaping : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sndStartHeadless(44100, 2), 1); }
  void TearDown() override { sndShutdown(); }
  int32_t soundOf(const std::vector<int16_t>& interleaved) { return loadPlayable(nativeWav(interleaved)); }
};

TEST_F(MixerShaping, WorstCaseOverlapStaysBelowFullScale) {
  // Four effects at full scale, in phase: a sum four times what 16 bits hold.
  struct Case {
    const char* what;
    std::vector<std::vector<int16_t>> sounds;
  };
  const Case cases[] = {
      {"four sines in phase", {sineStereo(8820, 440, 32767), sineStereo(8820, 440, 32767),
                               sineStereo(8820, 440, 32767), sineStereo(8820, 440, 32767)}},
      {"two constants", {constantStereo(8820, 30000), constantStereo(8820, 20000)}},
      {"negative constants", {constantStereo(8820, -32768), constantStereo(8820, -32768)}},
      {"a click on a loud tone", {sineStereo(8820, 80, 30000), sineStereo(30, 3000, 32767, M_PI / 2)}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    for (const auto& wave : c.sounds) ASSERT_EQ(sndPlaySound(soundOf(wave), 1), 1);
    const std::vector<int16_t> out = mix(8820);
    EXPECT_LE(peakOf(out), kMixCeiling) << c.what;
    EXPECT_LT(kMixCeiling, 32767);
    EXPECT_GT(peakOf(out), kMixCeiling * 9 / 10) << c.what << ": turned down far more than needed";
  }
}

TEST_F(MixerShaping, SumsWithinTheCeilingComeOutExactly) {
  const std::vector<int16_t> a = sineStereo(4410, 300, 15000), b = sineStereo(4410, 500, 15000);
  sndPlaySound(soundOf(a), 1);
  sndPlaySound(soundOf(b), 1);
  const std::vector<int16_t> out = mix(4410);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], a[i] + b[i]) << "sample " << i;
}

TEST_F(MixerShaping, LevelComesBackOnceTheLoudPartHasPassed) {
  sndPlaySound(soundOf(constantStereo(4410, 30000)), 1);
  sndPlaySound(soundOf(constantStereo(4410, 30000)), 1);
  const int32_t quiet = soundOf(constantStereo(44100, 1000));
  mix(4410);
  sndPlaySound(quiet, 1);
  std::vector<int16_t> out = mix(100);
  EXPECT_LT(out[0], 1000) << "still turned down just after the loud part";
  out = mix(kMixReleaseFrames * 8);
  EXPECT_EQ(out.back(), 1000) << "back to exact level after the release";
}

TEST_F(MixerShaping, RestartedVoiceHasNoStepLargerThanASmallBound) {
  // A 100 Hz tone at -4 dBFS moves at most about 180 per frame by itself.
  const std::vector<int16_t> tone = sineStereo(44100, 100, 20000);
  const int natural = largestStep(tone);
  for (int32_t restartAt : {110, 220, 331, 441}) {  // peak, zero crossing, trough, in between
    TearDown();
    SetUp();
    const int32_t s = soundOf(tone);
    sndPlaySound(s, 1);
    std::vector<int16_t> out = mix(restartAt);
    sndPlaySound(s, 1);
    const std::vector<int16_t> after = mix(2000);
    out.insert(out.end(), after.begin(), after.end());
    // While the old play fades both plays move, and the fade adds its own
    // small slope: about -34 dBFS at most, against a cut of up to -4 dBFS.
    EXPECT_LE(largestStep(out), 2 * natural + 20000 / kMixFadeFrames + 4) << "restart at frame " << restartAt;
    EXPECT_EQ(loopsOf(s), 1);
    // Once the fade is over the new play sounds alone, from its own start.
    for (int32_t f = kMixFadeFrames; f < 2000; ++f) ASSERT_EQ(after[2 * f], tone[2 * f]) << "frame " << f;
  }
}

TEST_F(MixerShaping, MasterGainScalesGlidesAndSilences) {
  const int32_t sound = soundOf(constantStereo(44100, 20000));
  sndPlaySound(sound, 1);
  mix(100);
  sndSetMasterGain(0.5f);
  std::vector<int16_t> glide = mix(512);
  EXPECT_LE(largestStep(glide), 20000 / 512 + 2) << "the change glides over the next mix call";
  EXPECT_EQ(mix(100), std::vector<int16_t>(200, 10000));
  sndSetMasterGain(0.0f);
  mix(512);
  EXPECT_EQ(mix(100), std::vector<int16_t>(200, 0)) << "muted is silent";
  sndSetMasterGain(1.0f);
  mix(512);
  EXPECT_EQ(mix(100), std::vector<int16_t>(200, 20000)) << "back to the plays as they are";
}

TEST_F(MixerShaping, MasterGainLeavesLoopCountsAndTimingAlone) {
  const int32_t sound = soundOf(constantStereo(100, 1000));
  sndSetMasterGain(0.0f);
  ASSERT_EQ(sndPlaySound(sound, 3), 1);
  EXPECT_EQ(loopsOf(sound), 3);
  mix(100);
  EXPECT_EQ(loopsOf(sound), 2) << "a muted play still ends on time";
  mix(200);
  EXPECT_EQ(loopsOf(sound), 0);
}

}  // namespace
