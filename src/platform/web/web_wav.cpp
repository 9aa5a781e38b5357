// WAV decoding and conversion for the browser, with our own reader.
#include "platform/backend.h"
#include "platform/decode/wav_reader.h"

bool backendDecodeWav(std::vector<uint8_t>& bytes, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
                      WaveData& wave, std::string& error) {
  return readWav(bytes.data(), bytes.size(), sampleRate, channels, maxWaveBytes, wave, error);
}
