// Our own WAV reader alone, as the browser build runs it, into the engine's
// format; also built for 32 bits (fuzz_wav_reader32).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/sound_wave_loader.h"
#include "platform/decode/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveData wave;
  std::string error;
  if (!readWav(data, size, 44100, 2, kMaxWaveTotalBytes, wave, error)) {
    if (wave.frames != 0 || !wave.samples.empty() || error.empty()) std::abort();
    return 0;
  }
  if (wave.frames < 0 || wave.samples.size() != static_cast<uint64_t>(wave.frames) * 2) std::abort();
  if (wave.samples.size() * sizeof(int16_t) > kMaxWaveTotalBytes) std::abort();
  return 0;
}
