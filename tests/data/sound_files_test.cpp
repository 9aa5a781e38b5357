// The generated sounds: format, loudness, clean edges, and a seamless
// ambience loop; they load through the game's sound engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data_paths.h"
#include "platform/audio/sound_engine.h"
#include "wav.h"

using datatest::dataPath;

namespace {

struct SoundCase {
  const char* path;
  double minSeconds;
  double maxSeconds;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its path instead of
// raw bytes.
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.path; }

// Feeds both the SoundFile cases and the engine loading test; the ambience and reel-stop tests
// name their files themselves.
const SoundCase kSounds[] = {
    {"sounds/casino.wav", 3.0, 8.0},    {"sounds/slot_payoff.wav", 0.4, 1.5}, {"sounds/coin_drop.wav", 0.3, 1.0},
    {"sounds/spinstop.wav", 0.1, 0.6},  {"sounds/payout.wav", 0.8, 1.6},
};

// Root mean square over [from, to), scaled so that full scale is 1.0. An empty range gives 0,
// since the divisor is held at 1 or more; the caller keeps to within s.size().
double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / std::max<size_t>(1, to - from)) / 32768.0;
}

// Largest magnitude over [from, to), 0 for an empty range. It works in int, so a sample of -32768
// counts as 32768.
int peakAbs(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

class SoundFile : public testing::TestWithParam<SoundCase> {
 protected:
  void SetUp() override {
    wav = readWav(dataPath(GetParam().path));
    ASSERT_EQ(wav.channels, 1) << GetParam().path;
    // A fatal failure in SetUp keeps the test body from running, so the cases may call front() and
    // back() without checking again.
    ASSERT_FALSE(wav.samples.empty());
  }
  WavData wav;
};

TEST_P(SoundFile, Is16BitPcmAt44100OfAFittingLength) {
  EXPECT_EQ(wav.sampleRate, 44100);
  // One sample is one frame only because SetUp insists on a single channel.
  double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(SoundFile, IsAudibleWithoutClipping) {
  const std::vector<int16_t>& s = wav.samples;
  EXPECT_GT(rms(s, 0, s.size()), 0.03);
  EXPECT_LT(peakAbs(s, 0, s.size()), 32767) << "headroom left";
}

TEST_P(SoundFile, StartsAndEndsNearSilenceSoPlaysDoNotClick) {
  const std::vector<int16_t>& s = wav.samples;
  const int peak = peakAbs(s, 0, s.size());
  // The limits follow the sound's own peak by integer division: a peak of 20000 allows 400 in the
  // first and last samples, 5000 in the first 11 and 800 in the last but one.
  EXPECT_LE(std::abs(s.front()), peak / 50);
  EXPECT_LE(std::abs(s.back()), peak / 50);
  // The first millisecond ramps in rather than jumping.
  const size_t ms = 44;
  EXPECT_LE(peakAbs(s, 0, ms / 4), peak / 4);
  EXPECT_LE(std::abs(s[s.size() - 2]), peak / 25);
}

INSTANTIATE_TEST_SUITE_P(Generated, SoundFile, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundCase>& info) { return datatest::caseName(info.param.path); });

TEST(Ambience, EndJoinsStartLikeAnyOtherStepOfTheWave) {
  WavData wav = readWav(dataPath("sounds/casino.wav"));
  ASSERT_GT(wav.samples.size(), 1000u);
  const std::vector<int16_t>& s = wav.samples;
  std::vector<int> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  const int medianStep = steps[steps.size() / 2];
  // The jump from the last sample to the first may be twice the median step, with a floor of 8 for
  // a very quiet wave: a median of 20 allows 40, a median of 3 allows 8.
  EXPECT_LE(std::abs(s.front() - s.back()), std::max(2 * medianStep, 8));
  // Loudness just before the seam matches just after it: no dip or swell.
  const size_t window = 4410;
  double before = rms(s, s.size() - window, s.size()), after = rms(s, 0, window);
  // The gap must stay under half the louder side: 0.10 against 0.06 passes, 0.10 against 0.04 does
  // not.
  EXPECT_LT(std::fabs(before - after), 0.5 * std::max(before, after));
}

TEST(Ambience, IsQuieterThanTheEffectsItPlaysUnder) {
  WavData ambience = readWav(dataPath("sounds/casino.wav"));
  WavData coin = readWav(dataPath("sounds/coin_drop.wav"));
  ASSERT_FALSE(ambience.samples.empty());
  ASSERT_FALSE(coin.samples.empty());
  EXPECT_LT(peakAbs(ambience.samples, 0, ambience.samples.size()), peakAbs(coin.samples, 0, coin.samples.size()));
}

// Level in dBFS of what lies above cutoff, over samples [from, to): two
// second-order high-pass sections, steep enough to leave the thump out.
double levelAbove(const std::vector<int16_t>& s, double cutoff, size_t from, size_t to) {
  // Coefficients of one section with a Q of 0.7071, worked out for 44100 Hz only. The third
  // feed-forward coefficient equals b0, which is why b0 appears twice in the filter step.
  const double w = 2 * M_PI * cutoff / 44100, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w), a0 = 1 + alpha;
  const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  double x[2][2] = {}, y[2][2] = {}, sum = 0;
  to = std::min(to, s.size());
  // Filters from sample 0 even when from is later, so the filter history is that of the whole
  // sound once summing starts.
  for (size_t i = 0; i < to; ++i) {
    double v = s[i] / 32768.0;
    for (int k = 0; k < 2; ++k) {
      const double out = b0 * v + b1 * x[k][0] + b0 * x[k][1] - a1 * y[k][0] - a2 * y[k][1];
      x[k][1] = x[k][0];
      x[k][0] = v;
      y[k][1] = y[k][0];
      y[k][0] = out;
      v = out;
    }
    if (i >= from) sum += v * v;
  }
  // The 1e-12 keeps the logarithm finite: silence reads -120 dB, a mean square of 0.01 reads -20
  // dB.
  return 10 * std::log10(sum / std::max<size_t>(1, to - from) + 1e-12);
}

// Laptop speakers carry little below a few hundred hertz: the reel stop must
// stand out from the ambience in the band they do carry.
TEST(ReelStop, StandsAboveTheAmbienceAboveOneKilohertz) {
  WavData stop = readWav(dataPath("sounds/spinstop.wav"));
  WavData ambience = readWav(dataPath("sounds/casino.wav"));
  ASSERT_GT(stop.samples.size(), 4410u);
  ASSERT_FALSE(ambience.samples.empty());
  const double stopLevel = levelAbove(stop.samples, 1000, 0, 4410);  // its first 100 ms
  const double ambienceLevel = levelAbove(ambience.samples, 1000, 0, ambience.samples.size());
  EXPECT_GT(stopLevel, ambienceLevel + 4) << "reel stop " << stopLevel << " dB, ambience " << ambienceLevel << " dB";
  EXPECT_GT(levelAbove(stop.samples, 200, 0, 4410), levelAbove(ambience.samples, 200, 0, ambience.samples.size()));
}

TEST(SoundEngine, LoadsEveryGeneratedSound) {
  // The final 0 keeps a driver already chosen in the environment. This has to come before sndInit,
  // which starts the audio output.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_NE(sndInit(44100, 2, 3, 2048, -1), 0) << sndOutputError();
  for (const SoundCase& c : kSounds) {
    const std::string path = dataPath(c.path);
    int32_t wave = -1, sound = -1;
    ASSERT_EQ(sndLoadWav(path.c_str(), &wave), 1) << path;
    EXPECT_GE(wave, 0);
    EXPECT_EQ(sndCreateSound(wave, &sound), 1) << path;
  }
}

}  // namespace
