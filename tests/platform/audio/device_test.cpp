// The engine on a real output (SDL's dummy driver): start-up, failure texts
// and the audio thread mixing while the main thread plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// Runs the engine on a real output, so the audio thread does the mixing and the tests cannot step
// it frame by frame. The fixture only picks the driver and shuts the engine down; the tests call
// sndInit with their own settings. Progress is therefore seen through loop counts, polled up to a
// deadline or checked against a range. The last test runs in a child process because it ends the
// whole process.
class DeviceEngine : public ::testing::Test {
 protected:
  // The final 0 keeps a driver already set in the environment; dummy is only the default.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void TearDown() override { sndShutdown(); }
};

// Waits for the audio thread to bring the sound to 0 loops; false after 5 s.
bool finishesWithin5s(int32_t sound) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    if (loopsOf(sound) == 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST_F(DeviceEngine, StartsOnTheDummyOutputAndPlaysOnTheAudioThread) {
  ASSERT_NE(sndInit(44100, 2, 3, 2048, -1), 0);
  EXPECT_STREQ(sndOutputError(), "");
  EXPECT_NE(sndInit(44100, 2, 3, 2048, -1), 0) << "already running";
  EXPECT_EQ(sndStartHeadless(44100, 2), 0);

  // 441 samples at 22,050 Hz last 20 ms, so three plays take about 60 ms, far inside the 5 s
  // limit.
  const std::vector<uint8_t> shortSound = wavBytes(wavFormat(1, 1, 22050, 8), pcm8(441, 200));
  const int32_t sound = loadPlayable(shortSound);
  ASSERT_EQ(sound, 0);
  ASSERT_EQ(sndPlaySound(sound, 3), 1);
  EXPECT_TRUE(finishesWithin5s(sound));
}

TEST_F(DeviceEngine, OutputsThatCannotOpenReportWhyAndLeaveTheEngineStopped) {
  struct Case {
    const char* name;
    const char* driver;
    int32_t rate, channels, frames, device;
  };
  const Case cases[] = {
      {"unknown driver", "no-such-audio-output", 44100, 2, 2048, -1},
      {"six channels", "dummy", 44100, 6, 2048, -1},
      {"zero rate", "dummy", 0, 2, 2048, -1},
      {"no buffer", "dummy", 44100, 2, 0, -1},
      {"device number past the list", "dummy", 44100, 2, 2048, 999},
  };
  const std::vector<uint8_t> a = nativeWav(constantStereo(10, 1));
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string saved = previous != nullptr ? previous : "dummy";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    EXPECT_EQ(sndInit(c.rate, c.channels, 3, c.frames, c.device), 0);
    EXPECT_STRNE(sndOutputError(), "");
    // The refused load shows that the failed start left no engine running.
    EXPECT_EQ(loadWave(a), -1);
  }
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_NE(sndInit(44100, 2, 3, 2048, -1), 0) << "a later start still works";
  EXPECT_STREQ(sndOutputError(), "");
}

TEST_F(DeviceEngine, MainThreadCallsRaceNothingWhileTheAudioThreadMixes) {
  ASSERT_NE(sndInit(44100, 2, 3, 256, -1), 0);
  const std::vector<uint8_t> tick = nativeWav(constantStereo(64, 100));
  std::vector<int32_t> sounds;
  for (int i = 0; i < 8; ++i) {
    sounds.push_back(loadPlayable(tick));
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  int32_t round = 0;
  while (std::chrono::steady_clock::now() < until) {
    for (int32_t s : sounds) {
      sndPlaySound(s, 1 + round % 4);
      const int32_t loops = loopsOf(s);
      // One play lasts 64 frames, about 1.5 ms, so the audio thread may already have counted some
      // down; only the range is certain.
      ASSERT_GE(loops, 0);
      ASSERT_LE(loops, 1 + round % 4);
    }
    // Loading and freeing swap wave data under the mixer's feet.
    const int32_t wave = loadWave(tick);
    int32_t extra = -1;
    ASSERT_EQ(sndCreateSound(wave, &extra), 1);
    // 0 loops means endless, so the sound is still playing when its wave is freed.
    sndPlaySound(extra, 0);
    ASSERT_EQ(sndFreeWave(wave), 1);
    EXPECT_EQ(sndPlaySound(extra, 1), 0);
    ++round;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GT(round, 10);
}

TEST_F(DeviceEngine, TheProcessEndsCleanlyWhileSoundsAreStillPlaying) {
  // The threadsafe style runs the test binary afresh for the child; a plain fork would copy only
  // the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<uint8_t> longSound = nativeWav(constantStereo(44100, 500));
  EXPECT_EXIT(
      {
        if (sndInit(44100, 2, 3, 2048, -1) == 0) {
          // A separate exit code tells a failed start from the expected exit with 0.
          std::_Exit(3);
        }
        for (int i = 0; i < 20; ++i) {
          sndPlaySound(loadPlayable(longSound), 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
