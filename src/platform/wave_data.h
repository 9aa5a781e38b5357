// A sound as the mixer plays it, what a backend's WAV decoder produces.
#pragma once

#include <cstdint>
#include <vector>

// What a decoder's converter may hold while it works.
constexpr uint64_t kMaxConvertWorkBytes = 256ull << 20;

// Converted sound: 16-bit signed, native order, interleaved.
struct WaveData {
  std::vector<int16_t> samples;
  int64_t frames = 0;
};
