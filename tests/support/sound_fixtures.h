// Small WAV files made by the tests, a temporary working directory for the
// tests about files, and a trace recorder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"
#include "platform/testing/test_hooks.h"
#include "support/temp_dir.h"

namespace soundtest {

struct WavFormat {
  uint16_t tag = 1;  // 1 PCM, 3 float
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 8;
  uint16_t blockAlign = 0;          // 0: channels x bits / 8
  std::vector<uint8_t> extension;   // fmt bytes after the first 16, size included
};

inline WavFormat wavFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign = 0,
                           std::vector<uint8_t> extension = {}) {
  WavFormat f;
  f.tag = tag;
  f.channels = channels;
  f.rate = rate;
  f.bits = bits;
  f.blockAlign = blockAlign;
  f.extension = std::move(extension);
  return f;
}

inline void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// RIFF/WAVE bytes with a fmt chunk and a data chunk holding data; the data
// chunk's size field says claimedData bytes when given.
inline std::vector<uint8_t> wavBytes(const WavFormat& f, const std::vector<uint8_t>& data,
                                     int64_t claimedData = -1) {
  const uint32_t dataSize = claimedData < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(claimedData);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  const uint32_t fmtSize = static_cast<uint32_t>(16 + f.extension.size());
  putLe(out, static_cast<uint32_t>(4 + 8 + fmtSize + 8 + data.size()), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLe(out, fmtSize, 4);
  putLe(out, f.tag, 2);
  putLe(out, f.channels, 2);
  putLe(out, f.rate, 4);
  const uint32_t blockAlign = f.blockAlign != 0 ? f.blockAlign : static_cast<uint32_t>(f.channels) * f.bits / 8;
  putLe(out, f.rate * blockAlign, 4);
  putLe(out, blockAlign, 2);
  putLe(out, f.bits, 2);
  out.insert(out.end(), f.extension.begin(), f.extension.end());
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  putLe(out, dataSize, 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// 8-bit unsigned samples, every one at value.
inline std::vector<uint8_t> pcm8(int64_t samples, uint8_t value) {
  return std::vector<uint8_t>(static_cast<size_t>(samples), value);
}

// 16-bit signed little-endian samples from a list.
inline std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    putLe(out, static_cast<uint16_t>(s), 2);
  }
  return out;
}

// 16-bit stereo 44100 Hz: the engine's own format, kept sample for sample.
inline std::vector<uint8_t> nativeWav(const std::vector<int16_t>& interleaved) {
  return wavBytes(wavFormat(1, 2, 44100, 16), pcm16(interleaved));
}

// frames of stereo where both channels hold value.
inline std::vector<int16_t> constantStereo(int64_t frames, int16_t value) {
  return std::vector<int16_t>(static_cast<size_t>(frames * 2), value);
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                          ? std::filesystem::path(".")
                                          : std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh temporary directory made the working directory for the test's
// lifetime.
class TempWorkDir {
 public:
  TempWorkDir() : previous_(std::filesystem::current_path()) {
    if (!dir_.path.empty()) std::filesystem::current_path(dir_.path);
  }
  ~TempWorkDir() { std::filesystem::current_path(previous_); }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;
  const std::filesystem::path& path() const { return dir_.path; }

 private:
  std::filesystem::path previous_;
  TempDir dir_;
};

// Collects trace lines while alive.
class TraceRecorder {
 public:
  TraceRecorder() {
    testSetTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~TraceRecorder() { testSetTraceSink(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;
  std::vector<std::string> lines;
};

// Loads WAV bytes into the running engine; the wave handle, or -1.
inline int32_t loadWave(const std::vector<uint8_t>& bytes) {
  int32_t wave = -2;
  return sndLoadWavFromMemory(bytes.data(), bytes.size(), &wave) == 1 ? wave : -1;
}

// Loads the WAV file at path; the wave handle, or -1.
inline int32_t loadWaveFile(const std::string& path) {
  int32_t wave = -2;
  return sndLoadWav(path.c_str(), &wave) == 1 ? wave : -1;
}

// Loads WAV bytes and makes a sound on them; the sound handle, or -1.
inline int32_t loadPlayable(const std::vector<uint8_t>& bytes) {
  const int32_t wave = loadWave(bytes);
  int32_t sound = -1;
  if (wave < 0 || sndCreateSound(wave, &sound) != 1) {
    return -1;
  }
  return sound;
}

inline std::vector<int16_t> mix(int32_t frames, int32_t channels = 2) {
  std::vector<int16_t> out(static_cast<size_t>(frames * channels), int16_t{-7});
  sndMixInto(out.data(), frames);
  return out;
}

inline int32_t loopsOf(int32_t sound) {
  int32_t loops = -99;
  sndGetLoops(sound, &loops);
  return loops;
}

}  // namespace soundtest
