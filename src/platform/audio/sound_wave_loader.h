// WAV sounds converted, once, to the engine's output format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wave_data.h"

// What all the sounds an engine holds may take together after conversion
// (about 3 minutes of 44.1 kHz stereo): conversion can multiply a file's size
// a thousandfold, and its time grows with what it writes, so this bounds both
// the memory and the time of loading any set of files. A converter's working
// buffer may be larger, up to kMaxConvertWorkBytes (wave_data.h), and is
// freed at once. Files are capped at kMaxDataFileBytes (gfx.h).
constexpr uint64_t kMaxWaveTotalBytes = 32ull << 20;

// Decodes a WAV file's bytes (emptied on the way) to 16-bit at sampleRate with
// channels. Returns false with a reason in error. A well-formed file without
// samples (or with too few to make one frame after conversion) is a sound of
// no frames, which plays nothing.
// A sound that would take more than maxWaveBytes after conversion is refused
// before it is converted.
bool decodeWaveBytes(std::vector<uint8_t>& bytes, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
                     WaveData& wave, std::string& error);
