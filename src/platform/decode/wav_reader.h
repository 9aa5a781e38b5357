// A WAV decoder and converter of our own, for backends without a library
// that reads WAV: PCM of 8, 16, 24 or 32 bits and 32- or 64-bit float, plain
// or extensible, any channel count and rate, converted to 16-bit at the
// engine's rate and channel count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/wave_data.h"

// Decodes a whole WAV file held in memory. Chunks that claim more than the
// file holds are cut to the file; a sound that would take more than
// maxWaveBytes converted is refused before it is converted. Returns false with
// a reason in error; a well-formed sound without samples has no frames.
bool readWav(const uint8_t* bytes, size_t size, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
             WaveData& wave, std::string& error);
