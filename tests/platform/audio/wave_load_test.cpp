// WAV decoding and conversion to the output format, and files that must not
// load (or load only what they really hold).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// Every test starts with a headless engine at 44100 Hz stereo, so frame counts and levels in the
// tests are for that output unless the test restarts the engine itself. TearDown runs even after a
// failed ASSERT in the test body.
class LoadingEngine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sndStartHeadless(44100, 2), 1); }
  void TearDown() override { sndShutdown(); }

  // Starts at -1 so that a failed call cannot pass for a real count. It uses EXPECT because
  // gtest's ASSERT macros only compile in functions that return void.
  int64_t framesOf(int32_t wave) {
    int64_t frames = -1;
    EXPECT_EQ(sndWaveFrames(wave, &frames), 1);
    return frames;
  }
};

// The few tests about files, in a working folder of their own.
class LoadingEngineFiles : public LoadingEngine {
 protected:
  // Built before SetUp and destroyed after TearDown, so the engine is down before the folder
  // object goes. Relative paths in these tests resolve inside it.
  TempWorkDir dir;
};

struct ConversionCase {
  const char* name;
  WavFormat format;
  std::vector<uint8_t> data;
  // Counted at the output rate, not the file's: 1000 frames at 22050 Hz become 2000.
  int64_t expectedFrames;
  int16_t expectedLevel;  // both output channels, away from the edges
};

// Each case holds one constant level, so a single sample from the middle is enough to check the
// conversion. Length is checked twice: by the frame count, and by the sound having ended after
// exactly that many mixed frames.
TEST_F(LoadingEngine, ConvertsEveryPcmVariantKeepingTheWholeSound) {
  std::vector<uint8_t> float32;
  for (int i = 0; i < 2 * 3000; ++i) {
    const float half = 0.5f;
    uint32_t bits;
    // Copies the bit pattern, so that putLe can write the float as four little-endian bytes. 0.5
    // of full scale is 0.5 * 32768 = 16384, the level expected below.
    std::memcpy(&bits, &half, 4);
    putLe(float32, bits, 4);
  }
  // IMA ADPCM, mono, 256-byte blocks of 505 frames: a header of predictor
  // 8192 and step index 0, then nibbles of 0 that hold the level.
  std::vector<uint8_t> adpcm;
  // Each block is 4 header bytes plus 252 data bytes. The header holds the first frame and each
  // data byte two more, so 1 + 252 * 2 = 505. Three blocks make 1515 frames, or 3030 at 44100 Hz.
  for (int block = 0; block < 3; ++block) {
    putLe(adpcm, 8192, 2);
    // The step index and a reserved byte. At index 0 a nibble of 0 adds 7 >> 3 = 0 and the index
    // cannot go lower, so the level stays at 8192.
    putLe(adpcm, 0, 2);
    adpcm.insert(adpcm.end(), 252, 0);
  }
  // The four extra bytes are the format's extension: its length, 2, then the frames per block,
  // 505, as the bytes 0xF9 and 0x01.
  const WavFormat imaAdpcm = wavFormat(0x11, 1, 22050, 4, 256, {2, 0, 505 & 0xFF, 505 >> 8});
  // 8-bit samples are unsigned around 128, so 128 + 64 becomes 64 * 256 = 16384 and 128 - 32
  // becomes -8192. Frames scale by 44100 over the file's rate: 4800 at 48000 Hz become 4410.
  const std::vector<ConversionCase> cases = {
      {"IMA ADPCM mono 22050 Hz", imaAdpcm, adpcm, 3 * 505 * 2, 8192},
      {"8-bit mono 22050 Hz", wavFormat(1, 1, 22050, 8), pcm8(1000, 128 + 64), 2000, 16384},
      {"8-bit mono 22050 Hz, odd length", wavFormat(1, 1, 22050, 8), pcm8(12345, 128 - 32), 24690, -8192},
      {"16-bit stereo 44100 Hz", wavFormat(1, 2, 44100, 16), pcm16(std::vector<int16_t>(2 * 1234, 4321)), 1234, 4321},
      {"16-bit mono 11025 Hz", wavFormat(1, 1, 11025, 16), pcm16(std::vector<int16_t>(500, -1000)), 2000, -1000},
      {"8-bit stereo 44100 Hz", wavFormat(1, 2, 44100, 8), pcm8(2 * 777, 128 + 64), 777, 16384},
      {"16-bit stereo 48000 Hz", wavFormat(1, 2, 48000, 16), pcm16(std::vector<int16_t>(2 * 4800, 2000)), 4410, 2000},
      {"32-bit float stereo 44100 Hz", wavFormat(3, 2, 44100, 32), float32, 3000, 16384},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t wave = loadWave(wavBytes(c.format, c.data));
    ASSERT_GE(wave, 0);
    EXPECT_EQ(framesOf(wave), c.expectedFrames);

    int32_t sound = -1;
    ASSERT_EQ(sndCreateSound(wave, &sound), 1);
    sndPlaySound(sound, 1);
    const std::vector<int16_t> out = mix(static_cast<int32_t>(c.expectedFrames));
    // Index of the left sample of the middle frame in interleaved output. Halving before doubling
    // keeps it even: 777 frames give 388 * 2 = 776.
    const size_t middle = static_cast<size_t>(c.expectedFrames / 2) * 2;
    // Allows 2 percent and one step, as resampling need not return the exact level: for 1000 that
    // is 21.
    EXPECT_NEAR(out[middle], c.expectedLevel, std::abs(c.expectedLevel) / 50 + 1);
    EXPECT_EQ(out[middle], out[middle + 1]) << "mono goes to both channels";
    EXPECT_EQ(loopsOf(sound), 0) << "the sound ends exactly after its frames";
    sndFreeWave(wave);
  }
}

TEST_F(LoadingEngineFiles, PathsWithBackslashesOpenWithSlashes) {
  writeFile("sounds/casino.wav", nativeWav(constantStereo(10, 1)));
  // The path holds one real backslash, which is an ordinary character in a POSIX file name, so the
  // file is found only if the loader turns it into a slash. Wave 0 is the first number a fresh
  // engine gives out.
  EXPECT_EQ(loadWaveFile("sounds\\casino.wav"), 0);
  EXPECT_EQ(framesOf(0), 10);
}

TEST_F(LoadingEngine, MonoOutputTakesStereoFilesDownToOneChannel) {
  // The engine from SetUp has to go before one with another output format can start. At half the
  // rate, 4410 frames become 2205.
  sndShutdown();
  ASSERT_EQ(sndStartHeadless(22050, 1), 1);
  const int32_t wave = loadWave(nativeWav(constantStereo(4410, 6000)));
  ASSERT_EQ(wave, 0);
  EXPECT_EQ(framesOf(wave), 2205);
}

struct BadFile {
  const char* name;
  std::vector<uint8_t> bytes;
  int64_t framesLoaded;  // -1: the load fails
};

// Works on its own copy. The count must not exceed the size, since resize would then add zero
// bytes instead of cutting.
std::vector<uint8_t> firstBytes(std::vector<uint8_t> bytes, size_t count) {
  bytes.resize(count);
  return bytes;
}

// A WAV without samples ends with the data chunk's 8-byte header, its id and length, so cutting 8
// bytes leaves only the RIFF header and the fmt chunk.
std::vector<uint8_t> withoutDataChunk() {
  std::vector<uint8_t> bytes = nativeWav({});
  bytes.resize(bytes.size() - 8);
  return bytes;
}

TEST_F(LoadingEngine, BadFilesFailOrLoadOnlyWhatTheyHold) {
  const std::vector<int16_t> hundredFrames = constantStereo(100, 1234);
  // Frames are counted from the bytes present: 44 + 4 * 50 + 3 bytes hold 50 whole frames, and the
  // 3 left over are dropped. At 4 MHz, 50 frames come to 0.55 of an output frame, which rounds
  // down to a wave of length 0.
  const std::vector<BadFile> cases = {
      {"empty file", {}, -1},
      {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e', '!'}, -1},
      {"cut inside the header", firstBytes(nativeWav(hundredFrames), 30), -1},
      {"no data chunk", withoutDataChunk(), -1},
      // Well-formed, no samples: a sound that plays nothing.
      {"empty data chunk", nativeWav({}), 0},
      {"zero channels", wavBytes(wavFormat(1, 0, 44100, 16), pcm16(hundredFrames)), -1},
      {"zero sample rate", wavBytes(wavFormat(1, 2, 0, 16), pcm16(hundredFrames)), -1},
      {"12-bit samples", wavBytes(wavFormat(1, 2, 44100, 12), pcm16(hundredFrames)), -1},
      {"unknown format tag", wavBytes(wavFormat(0x1234, 2, 44100, 16), pcm16(hundredFrames)), -1},
      // SDL keeps the whole frames that are there; so do we.
      {"data chunk claims more than the file holds", wavBytes(wavFormat(1, 2, 44100, 16), pcm16(hundredFrames), 400 * 100),
       100},
      {"data chunk claims 4 GB", wavBytes(wavFormat(1, 2, 44100, 16), pcm16(hundredFrames), 0xFFFFFFFFll), 100},
      {"data cut inside a frame", firstBytes(nativeWav(hundredFrames), 44 + 4 * 50 + 3), 50},
      {"converts to no frame at all", wavBytes(wavFormat(1, 1, 4000000, 8), pcm8(50, 128)), 0},
      // 1 Hz to 44100 Hz stereo would need gigabytes.
      {"converts to gigabytes", wavBytes(wavFormat(1, 1, 1, 8), pcm8(200000, 128)), -1},
      {"converts to gigabytes at 100 Hz", wavBytes(wavFormat(1, 1, 100, 16), pcm16(std::vector<int16_t>(200000, 0))), -1},
  };
  // Goes up only when a load succeeds. No wave is freed in this test, so the numbers must run on
  // without gaps, which shows that a failed load uses none up.
  int32_t nextWave = 0;
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so the -1 after a failure must have been written by the call.
    int32_t wave = 99;
    const int result = sndLoadWavFromMemory(c.bytes.data(), c.bytes.size(), &wave);
    if (c.framesLoaded < 0) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(wave, -1);
    } else {
      ASSERT_EQ(result, 1);
      EXPECT_EQ(wave, nextWave++);
      EXPECT_EQ(framesOf(wave), c.framesLoaded);
      int32_t sound = -1;
      ASSERT_EQ(sndCreateSound(wave, &sound), 1);
      sndPlaySound(sound, 1);
      // Ten frames more than the wave holds, so the silence after its end can be checked, and
      // out[0] exists even for a wave of 0 frames.
      const std::vector<int16_t> out = mix(static_cast<int32_t>(c.framesLoaded) + 10);
      EXPECT_EQ(out[0], c.framesLoaded > 0 ? 1234 : 0);
      EXPECT_EQ(out[out.size() - 1], 0);
      EXPECT_EQ(loopsOf(sound), 0);
    }
  }
  EXPECT_EQ(loadWave(nativeWav(hundredFrames)), nextWave) << "the engine goes on after every bad file";
}

TEST_F(LoadingEngine, AHeaderClaimingGigabytesCostsNoMoreThanTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "sanitizers reserve far more address space than the limit below";
#else
  // In this style the child starts the test binary again and runs this test from SetUp, so its
  // engine is its own and its first wave is 0.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<uint8_t> claim = wavBytes(wavFormat(1, 2, 44100, 16), pcm16(constantStereo(100, 1)), 0xFFFFFFF0ll);
  // The child caps its address space at 512 MB, so setting aside the nearly 4 GB claimed would
  // fail. It exits with 0 only if the 400 bytes present load as 100 frames. The cap ends with the
  // child and does not touch the other tests.
  EXPECT_EXIT(
      {
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 512ull << 20;
        setrlimit(RLIMIT_AS, &limit);
        int64_t frames = 0;
        const int32_t wave = loadWave(claim);
        std::_Exit(wave == 0 && sndWaveFrames(wave, &frames) == 1 && frames == 100 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(LoadingEngineFiles, MissingFilesAndFoldersFail) {
  int32_t wave = 3;
  EXPECT_EQ(sndLoadWav("sounds\\casino.wav", &wave), 0);
  EXPECT_EQ(wave, -1);
  std::filesystem::create_directory("sounds");
  EXPECT_EQ(sndLoadWav("sounds", &wave), 0) << "a folder is no file";
  EXPECT_EQ(loadWaveFile(""), -1);
}

// A failed load leaves the reason for its caller, the decoder's own where it
// got that far; a load that works clears it.
TEST_F(LoadingEngineFiles, AFailedLoadSaysWhy) {
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e', '!'};
  const std::vector<uint8_t> gigabytes = wavBytes(wavFormat(1, 1, 1, 8), pcm8(200000, 128));
  // One byte over the limit. Zeros are no WAV either, so the reason has to name the size and not
  // the format.
  const std::vector<uint8_t> tooBig(kMaxDataFileBytes + 1, 0);
  const std::vector<uint8_t> good = nativeWav(constantStereo(100, 1));
  writeFile("good.wav", good);
  const struct {
    const char* name;
    std::function<int(int32_t*)> load;
    const char* reason;  // a part of it; "" where the words are the decoder's
  } cases[] = {
      {"garbage", [&](int32_t* w) { return sndLoadWavFromMemory(garbage.data(), garbage.size(), w); }, ""},
      {"converts to gigabytes", [&](int32_t* w) { return sndLoadWavFromMemory(gigabytes.data(), gigabytes.size(), w); },
       "too long"},
      {"over the size limit", [&](int32_t* w) { return sndLoadWavFromMemory(tooBig.data(), tooBig.size(), w); },
       "too large"},
      {"missing file", [](int32_t* w) { return sndLoadWav("missing.wav", w); }, "cannot read"},
      {"folder", [](int32_t* w) { return sndLoadWav(".", w); }, "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t wave = 0;
    // Loading a good file first clears the last case's reason, so the text read below can only
    // come from this case's load.
    ASSERT_EQ(sndLoadWav("good.wav", &wave), 1);
    EXPECT_STREQ(sndLoadError(), "") << "a load that works leaves no reason";
    ASSERT_EQ(c.load(&wave), 0);
    const std::string reason = sndLoadError();
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
  // With the engine stopped even a good file fails, with this exact reason. TearDown shuts down a
  // second time afterwards, so sndShutdown must accept a stopped engine.
  sndShutdown();
  int32_t wave = 0;
  EXPECT_EQ(sndLoadWavFromMemory(good.data(), good.size(), &wave), 0);
  EXPECT_STREQ(sndLoadError(), "sound is not running");
}

TEST_F(LoadingEngineFiles, FilesOverTheSizeLimitAreRefusedUnread) {
  // The file starts as a valid WAV, so its size is what gets it refused.
  writeFile("huge.wav", nativeWav(constantStereo(100, 1)));
  // Sparse: costs no disk, but says 300 MB.
  ASSERT_EQ(truncate("huge.wav", 300ll << 20), 0);
  EXPECT_EQ(loadWaveFile("huge.wav"), -1);
}

}  // namespace
