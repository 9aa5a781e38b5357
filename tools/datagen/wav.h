// Mono 16-bit PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

// Writes samples as a mono 16-bit PCM WAV; false when the file fails.
bool writeWav(const std::vector<int16_t>& samples, int sampleRate, const std::string& path);

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};
// Reads a 16-bit PCM WAV; channels 0 when the file is not one.
WavData readWav(const std::string& path);
