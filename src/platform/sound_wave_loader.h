// WAV sounds converted, once, to the engine's output format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Largest sound kept after conversion (about 25 minutes of 44.1 kHz stereo);
// a converter's working buffer may be larger. Files are capped at
// kMaxDataFileBytes (gfx.h).
constexpr uint64_t kMaxWaveBytes = 256ull << 20;
constexpr uint64_t kMaxConvertWorkBytes = 1024ull << 20;

// Converted sound: 16-bit signed, native order, interleaved.
struct WaveData {
  std::vector<int16_t> samples;
  int64_t frames = 0;
};

// Decodes a WAV file's bytes (emptied on the way) to 16-bit at sampleRate with
// channels. Returns false with a reason in error. A well-formed file without
// samples (or with too few to make one frame after conversion) is a sound of
// no frames, which plays nothing.
bool decodeWaveBytes(std::vector<uint8_t>& bytes, int32_t sampleRate, int32_t channels, WaveData& wave,
                     std::string& error);
