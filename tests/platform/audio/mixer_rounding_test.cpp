// A play at a level under 1 and the output under a master gain are rounded
// half away from zero, as std::lround rounds: checked for every 16-bit sample,
// at levels that give exact halves, thirds and irrational steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound_mixer.h"

namespace {

// None takes a full-scale sample past the ceiling, where the limiter would step in.
const float kLevels[] = {0.5f, 0.25f, 0.1f, 1.0f / 3.0f, 0.70710677f, 0.95f, 0.0f};

// Every value from lowest to highest once, as a mono sound.
std::vector<int16_t> everySample(int32_t lowest, int32_t highest) {
  std::vector<int16_t> samples;
  for (int32_t v = lowest; v <= highest; ++v) samples.push_back(static_cast<int16_t>(v));
  return samples;
}

std::vector<int16_t> mixed(Mixer& mixer, const std::vector<int16_t>& samples, float level) {
  mixerStart(mixer, 1, -1, samples.data(), static_cast<int64_t>(samples.size()), 1, level);
  std::vector<int16_t> out(samples.size());
  mixerMix(mixer, out.data(), static_cast<int32_t>(out.size()));
  return out;
}

TEST(MixerRounding, ALevelledPlayRoundsEverySampleAsLroundDoes) {
  const std::vector<int16_t> samples = everySample(INT16_MIN, INT16_MAX);
  auto mixer = std::make_unique<Mixer>();
  for (const float level : kLevels) {
    mixerReset(*mixer, 1);
    const std::vector<int16_t> out = mixed(*mixer, samples, level);
    size_t differ = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      differ += out[i] != static_cast<int16_t>(std::lround(samples[i] * level));
    EXPECT_EQ(differ, 0u) << "level " << level;
  }
}

TEST(MixerRounding, TheMasterGainRoundsEverySampleAsLroundDoes) {
  // Within the ceiling, so the limiter stays out of it.
  const std::vector<int16_t> samples = everySample(-kMixCeiling, kMixCeiling);
  auto mixer = std::make_unique<Mixer>();
  for (const float gain : kLevels) {
    mixerReset(*mixer, 1);
    mixer->gain = gain;
    mixer->targetGain = gain;
    const std::vector<int16_t> out = mixed(*mixer, samples, 1.0f);
    size_t differ = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      differ += out[i] != static_cast<int16_t>(std::lround(static_cast<float>(samples[i]) * gain));
    EXPECT_EQ(differ, 0u) << "gain " << gain;
  }
}

}  // namespace
