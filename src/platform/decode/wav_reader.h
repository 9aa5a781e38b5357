// A WAV decoder and converter of our own, for backends without a library
// that reads WAV. It reads what the desktop build's SDL reads (but for ADPCM,
// and 24-bit blocks of other than one frame, which it refuses, and rates
// that SDL converts to a wrong length): PCM of 8, 16, 24 or 32 bits, 32-bit
// float, 8-bit A-law and mu-law, plain or extensible, 1 to 8 channels at up
// to 4,194,217 Hz,
// converted to 16-bit at the engine's rate and channel count, 3 to 8
// channels folded into two as SDL folds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/wave_data.h"

// Decodes a whole WAV file held in memory. Chunks that claim more than the
// file holds are cut to the file, and chunks that begin past the RIFF
// chunk's end are not looked at; a sound that would take more than
// maxWaveBytes converted is refused before it is converted. Returns false with
// a reason in error; a well-formed sound without samples has no frames.
bool readWav(const uint8_t* bytes, size_t size, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
             WaveData& wave, std::string& error);
