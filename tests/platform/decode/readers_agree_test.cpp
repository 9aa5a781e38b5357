// The web backend decodes BMP and WAV files with readers of its own; the
// desktop backend uses SDL's. Both must give the game the same pictures and
// sounds and refuse the same files: each case runs through both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "platform/decode/bmp_reader.h"
#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/sound_wave_loader.h"
#include "platform/decode/wav_reader.h"
#include "support/sound_fixtures.h"
#include "support/bmp_encoder.h"

using namespace soundtest;

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  readFileBytes(path, kMaxDataFileBytes, bytes);
  return bytes;
}

// ---- Pictures -------------------------------------------------------------------

enum class Agree { Exactly, WithinRounding, DesktopOnly };

struct PictureCase {
  std::string name;
  std::vector<uint8_t> bytes;
  Agree agree = Agree::Exactly;
};

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(std::min(bytes.size(), size));
  return bytes;
}

std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
  return bytes;
}

// 16 or 32 bits with the masks after a 40-byte header.
std::vector<uint8_t> maskedBmp(int bits, uint32_t red, uint32_t green, uint32_t blue,
                               const std::vector<uint32_t>& pixels, int width) {
  std::vector<uint8_t> out = {'B', 'M'};
  const int height = static_cast<int>(pixels.size()) / width;
  const int stride = (width * bits / 8 + 3) / 4 * 4;
  const uint32_t offset = 14 + 40 + 12;
  putLe(out, offset + stride * height, 4);
  putLe(out, 0, 4);
  putLe(out, offset, 4);
  putLe(out, 40, 4);
  putLe(out, width, 4);
  putLe(out, height, 4);
  putLe(out, 1, 2);
  putLe(out, bits, 2);
  putLe(out, 3, 4);  // bit fields
  putLe(out, stride * height, 4);
  for (int i = 0; i < 4; ++i) putLe(out, 0, 4);
  putLe(out, red, 4);
  putLe(out, green, 4);
  putLe(out, blue, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) putLe(out, pixels[y * width + x], bits / 8);
    out.resize(out.size() + (stride - width * bits / 8), 0);
  }
  return out;
}

std::vector<PictureCase> pictureCases() {
  using bmp_encoder::encodeBmp;
  const bmp_encoder::Picture small = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFFFFFF, 0x000000}};
  const std::vector<uint8_t> good = encodeBmp(small, 24);
  std::vector<PictureCase> cases = {
      {"24 bits", good},
      {"24 bits top-down", encodeBmp(small, 24, true)},
      {"8 bits with a palette", encodeBmp(small, 8)},
      {"32 bits, fourth byte 0", encodeBmp(small, 32)},
      {"32 bits, fourth byte 128", encodeBmp(small, 32, false, 128)},
      {"16 bits 565", maskedBmp(16, 0xF800, 0x07E0, 0x001F, {0xF800, 0x07E0, 0x001F, 0x1234, 0xFFFF, 0}, 3),
       Agree::WithinRounding},
      {"32 bits with masks", maskedBmp(32, 0xFF, 0xFF00, 0xFF0000, {0x112233, 0x445566, 0xABCDEF, 0x808080}, 2)},
      {"empty", {}},
      {"cut header", cut(good, 20)},
      {"header only", cut(good, 54)},
      {"half the pixels", cut(good, 54 + (good.size() - 54) / 2)},
      {"wrong magic", patched(good, 0, {'X'})},
      {"zero width", patched(good, 18, {0, 0, 0, 0})},
      // The game's pictures are uncompressed; ours refuses run-length coding.
      {"run-length compressed", patched(encodeBmp(small, 8), 30, {1, 0, 0, 0}), Agree::DesktopOnly},
      {"claims 2^31 pixels", patched(good, 18, {0, 0, 1, 0, 0, 0x80, 0, 0})},
  };
  const std::string findings = std::string(TORVEL_SOURCE_DIR) + "/tests/fuzz/findings/bmp";
  for (const auto& entry : std::filesystem::directory_iterator(findings)) {
    cases.push_back({"finding " + entry.path().filename().string(), fileBytes(entry.path().string())});
  }
  for (const char* name : {"images/slotmach.bmp", "images/slotroll.bmp", "images/slotsign.bmp",
                           "images/payouts.bmp", "OCRAEXT_14/font.bmp", "Arial_22/font.bmp"}) {
    cases.push_back({name, fileBytes(datatest::dataPath(name))});
  }
  return cases;
}

TEST(ReadersAgree, PicturesAsTheDesktopLoaderReadsThem) {
  for (const PictureCase& c : pictureCases()) {
    SCOPED_TRACE(c.name);
    GfxImage ours;
    const bool read = readBmp(c.bytes.data(), c.bytes.size(), ours);
    // The desktop loader writes into an image the picture's size, or a small
    // one when ours refused, to see that it refuses too.
    GfxImage* image = gfxCreateImage(read ? ours.width : 4, read ? ours.height : 4);
    ASSERT_NE(image, nullptr);
    const std::vector<uint32_t> before = image->pixels;
    const int loaded = gfxLoadBmpFromMemory(c.bytes.data(), c.bytes.size(), image);
    if (c.agree == Agree::DesktopOnly) {
      EXPECT_FALSE(read);
      EXPECT_EQ(loaded, 1);
    } else {
      EXPECT_EQ(read, loaded == 1);
    }
    if (read && loaded == 1 && c.agree == Agree::Exactly) {
      EXPECT_EQ(ours.pixels, image->pixels);
    } else if (read && loaded == 1) {
      ASSERT_EQ(ours.pixels.size(), image->pixels.size());
      for (size_t i = 0; i < ours.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
          const int a = (ours.pixels[i] >> shift) & 0xFF;
          const int b = (image->pixels[i] >> shift) & 0xFF;
          EXPECT_LE(std::abs(a - b), 3) << "pixel " << i << " bits " << shift;
        }
      }
    } else if (!read) {
      EXPECT_TRUE(ours.pixels.empty());
      if (loaded == 0) {
        EXPECT_EQ(image->pixels, before);
      }
    }
    gfxDestroyImage(image);
  }
}

// ---- Sounds ---------------------------------------------------------------------

enum class Expect { Same, Close, BothRefuse };

struct SoundCase {
  std::string name;
  std::vector<uint8_t> bytes;
  Expect expect;
};

std::vector<uint8_t> sine16(int frames, int channels, int rate, int hz) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265358979 * hz * i / rate));
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(c ? -v : v));
  }
  return pcm16(samples);
}

std::vector<uint8_t> float32(int samples, float value) {
  std::vector<uint8_t> out;
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < samples; ++i) putLe(out, bits, 4);
  return out;
}

std::vector<SoundCase> soundCases() {
  const std::vector<uint8_t> hundred = pcm16(constantStereo(100, 1234));
  std::vector<SoundCase> cases = {
      {"16-bit stereo 44100 Hz", wavBytes(wavFormat(1, 2, 44100, 16), sine16(3000, 2, 44100, 440)), Expect::Same},
      {"16-bit mono 44100 Hz", wavBytes(wavFormat(1, 1, 44100, 16), sine16(3000, 1, 44100, 440)), Expect::Same},
      {"8-bit stereo 44100 Hz", wavBytes(wavFormat(1, 2, 44100, 8), pcm8(2 * 777, 128 + 64)), Expect::Same},
      {"32-bit float stereo 44100 Hz", wavBytes(wavFormat(3, 2, 44100, 32), float32(2 * 3000, 0.5f)), Expect::Same},
      {"16-bit mono 22050 Hz", wavBytes(wavFormat(1, 1, 22050, 16), sine16(2205, 1, 22050, 300)), Expect::Close},
      {"16-bit stereo 48000 Hz", wavBytes(wavFormat(1, 2, 48000, 16), sine16(4800, 2, 48000, 500)), Expect::Close},
      {"8-bit mono 11025 Hz", wavBytes(wavFormat(1, 1, 11025, 8), pcm8(1000, 128 - 32)), Expect::Close},
      {"data chunk claims 4 GB", wavBytes(wavFormat(1, 2, 44100, 16), hundred, 0xFFFFFFFFll), Expect::Same},
      {"data cut inside a frame", cut(wavBytes(wavFormat(1, 2, 44100, 16), hundred), 44 + 4 * 50 + 3), Expect::Same},
      {"empty file", {}, Expect::BothRefuse},
      {"cut inside the header", cut(wavBytes(wavFormat(1, 2, 44100, 16), hundred), 30), Expect::BothRefuse},
      {"empty data chunk", wavBytes(wavFormat(1, 2, 44100, 16), {}), Expect::Same},
      {"zero channels", wavBytes(wavFormat(1, 0, 44100, 16), hundred), Expect::BothRefuse},
      {"zero sample rate", wavBytes(wavFormat(1, 2, 0, 16), hundred), Expect::BothRefuse},
      {"12-bit samples", wavBytes(wavFormat(1, 2, 44100, 12), hundred), Expect::BothRefuse},
      {"unknown format tag", wavBytes(wavFormat(0x1234, 2, 44100, 16), hundred), Expect::BothRefuse},
      {"converts to gigabytes", wavBytes(wavFormat(1, 1, 1, 8), pcm8(200000, 128)), Expect::BothRefuse},
  };
  for (const char* name : {"casino", "slot_payoff", "coin_drop", "spinstop", "payout"}) {
    cases.push_back({name, fileBytes(datatest::dataPath(std::string("sounds/") + name + ".wav")), Expect::Same});
  }
  return cases;
}

// Largest difference between two sounds of about the same length, over the
// frames both have; edge leaves out that share of them at either end.
int largestDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, double edge = 0) {
  const size_t both = std::min(a.size(), b.size());
  const size_t skip = static_cast<size_t>(static_cast<double>(both) * edge);
  int worst = 0;
  for (size_t i = skip; i + skip < both; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

TEST(ReadersAgree, SoundsAsTheDesktopLoaderConvertsThem) {
  for (const SoundCase& c : soundCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty() && c.expect != Expect::BothRefuse) << "data file missing";
    WaveData ours;
    WaveData theirs;
    std::string error;
    const bool read = readWav(c.bytes.data(), c.bytes.size(), 44100, 2, kMaxWaveTotalBytes, ours, error);
    std::vector<uint8_t> copy = c.bytes;
    const bool loaded = decodeWaveBytes(copy, 44100, 2, kMaxWaveTotalBytes, theirs, error);
    if (c.expect == Expect::BothRefuse) {
      EXPECT_FALSE(read);
      EXPECT_FALSE(loaded);
      EXPECT_EQ(ours.frames, 0);
      continue;
    }
    ASSERT_TRUE(read);
    ASSERT_TRUE(loaded);
    if (c.expect == Expect::Same) {
      EXPECT_EQ(ours.frames, theirs.frames);
      EXPECT_LE(largestDifference(ours.samples, theirs.samples), 1);
    } else {
      // Resamplers differ in their filters (most at the ends), not in length
      // or level.
      EXPECT_NEAR(ours.frames, theirs.frames, theirs.frames / 100 + 2);
      EXPECT_LE(largestDifference(ours.samples, theirs.samples, 0.02), 1500);
    }
  }
}

TEST(WavReader, MonoOutputFoldsTheChannels) {
  WaveData wave;
  std::string error;
  const std::vector<uint8_t> stereo = wavBytes(wavFormat(1, 2, 44100, 16), pcm16({1000, 3000, -2000, -4000}));
  ASSERT_TRUE(readWav(stereo.data(), stereo.size(), 44100, 1, kMaxWaveTotalBytes, wave, error));
  EXPECT_EQ(wave.samples, (std::vector<int16_t>{2000, -3000}));
}

}  // namespace
