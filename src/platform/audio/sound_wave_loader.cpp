#include "platform/audio/sound_wave_loader.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/little_endian.h"

namespace {

// A decoder may allocate what a chunk header claims before it reads; a chunk
// that says it runs past the end of the file is cut to what the file holds,
// so a claim of 4 GB costs no more than the file itself.
void clampChunksToFile(std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return;
  }
  if (readLe32(bytes.data() + 4) > size - 8) {
    writeLe32(bytes.data() + 4, static_cast<uint32_t>(size - 8));
  }
  size_t at = 12;
  while (size - at >= 8) {
    const size_t room = size - at - 8;
    uint32_t length = readLe32(bytes.data() + at + 4);
    if (length > room) {
      length = static_cast<uint32_t>(room);
      writeLe32(bytes.data() + at + 4, length);
    }
    at += 8 + length + (length & 1u);
    if (at > size) {
      break;
    }
  }
}

}  // namespace

bool decodeWaveBytes(std::vector<uint8_t>& bytes, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
                     WaveData& wave, std::string& error) {
  if (bytes.size() > kMaxDataFileBytes) {
    error = "file too large";
    return false;
  }
  clampChunksToFile(bytes);
  return backendDecodeWav(bytes, sampleRate, channels, maxWaveBytes, wave, error);
}
