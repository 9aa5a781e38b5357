// What loading sounds may cost: a total for all the sounds an engine holds,
// and running out of memory on the way.
#include <gtest/gtest.h>

#include "platform/audio/sound_wave_loader.h"
#include "support/sound_fixtures.h"
#include "support/failing_allocator.h"

using namespace soundtest;

namespace {

class LoadLimits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sndStartHeadless(44100, 2), 1); }
  void TearDown() override { sndShutdown(); }
  TempWorkDir dir;
};

// 8-bit mono at 1 Hz: each byte becomes 44,100 stereo frames, 176,400 bytes.
std::vector<uint8_t> oneHertz(size_t samples) { return wavBytes(wavFormat(1, 1, 1, 8), pcm8(samples, 130)); }

// A file that converts to about share of the total.
std::vector<uint8_t> shareOfTheTotal(double share) {
  return oneHertz(static_cast<size_t>(share * static_cast<double>(kMaxWaveTotalBytes) / (44100 * 4)));
}

TEST_F(LoadLimits, AllSoundsTogetherStayWithinTheTotal) {
  const int32_t large = loadWave(shareOfTheTotal(0.6));
  ASSERT_EQ(large, 0);
  EXPECT_EQ(loadWave(shareOfTheTotal(0.5)), -1) << "0.6 + 0.5 of the total is over it";
  EXPECT_EQ(loadWave(shareOfTheTotal(0.35)), 1) << "0.6 + 0.35 fits";
  ASSERT_EQ(sndFreeWave(large), 1);
  EXPECT_EQ(loadWave(shareOfTheTotal(0.5)), 0) << "a freed sound gives its room back";
}

// Five files of 1,444 bytes that would each grow to 247 MB.
TEST_F(LoadLimits, FiveTinyFilesThatGrowAThousandfoldAreRefused) {
  uint64_t held = 0;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(oneHertz(1400).size(), 1444u);
    const int32_t wave = loadWave(oneHertz(1400));
    int64_t frames = 0;
    if (wave >= 0 && sndWaveFrames(wave, &frames) == 1) held += static_cast<uint64_t>(frames) * 4;
  }
  EXPECT_LE(held, kMaxWaveTotalBytes);
  EXPECT_GE(loadWave(nativeWav(constantStereo(1000, 5))), 0) << "the refused files took no room";
}

// Every allocation of a load failing in turn: each time the load fails
// cleanly or succeeds, and the engine goes on.
TEST_F(LoadLimits, AnAllocationFailingAnywhereInALoadIsAFailedLoad) {
  const std::vector<uint8_t> bytes = wavBytes(wavFormat(1, 1, 22050, 8), pcm8(3000, 160));
  writeFile("converted.wav", bytes);
  const long before = failing_allocator::made.load();
  ASSERT_GE(loadWaveFile("converted.wav"), 0);
  const long perLoad = failing_allocator::made.load() - before;
  ASSERT_GT(perLoad, 0);
  int failed = 0;
  for (long n = 0; n <= perLoad; ++n) {
    int32_t wave = 99;
    failing_allocator::untilFailure.store(n);
    const int result = sndLoadWav("converted.wav", &wave);
    failing_allocator::untilFailure.store(-1);
    if (result == 0) {
      ++failed;
      EXPECT_EQ(wave, -1) << "allocation " << n;
    } else {
      EXPECT_GE(wave, 0) << "allocation " << n;
    }
    failing_allocator::untilFailure.store(n);
    const int fromMemory = sndLoadWavFromMemory(bytes.data(), bytes.size(), &wave);
    failing_allocator::untilFailure.store(-1);
    if (fromMemory == 0) {
      EXPECT_EQ(wave, -1) << "allocation " << n << " from memory";
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GE(loadWaveFile("converted.wav"), 0) << "the engine goes on";
}

}  // namespace
