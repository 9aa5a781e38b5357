/*
 * Turns 16-bit samples into RIFF/WAVE bytes and back, holding the whole file in memory. The writer
 * puts a fixed 44-byte header before the samples. The reader walks the chunks in file order, so it
 * needs the format chunk ahead of the data chunk and steps over others.
 */
#include "wav.h"

#include <cstring>

#include "byte_io.h"

bool writeWav(const std::vector<int16_t>& samples, int sampleRate, const std::string& path) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  Bytes b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out its own tag and field: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header, so 100 samples give 236.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, sampleRate);
  put32(b, sampleRate * 2);
  put16(b, 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
  return writeFileBytes(path, b);
}

WavData readWav(const std::string& path) {
  WavData out;
  const Bytes b = readFileBytes(path);
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return out;
  int channels = 0, bits = 0, format = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = get32(b, at + 4);
    size_t body = at + 8;
    if (body + size > b.size()) break;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      format = static_cast<int>(get16(b, body));
      channels = static_cast<int>(get16(b, body + 2));
      out.sampleRate = static_cast<int>(get32(b, body + 4));
      bits = static_cast<int>(get16(b, body + 14));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (format != 1 || bits != 16) return WavData{};
      for (size_t i = 0; i + 1 < size; i += 2) out.samples.push_back(static_cast<int16_t>(get16(b, body + i)));
      out.channels = channels;
      return out;
    }
    // Chunks are padded to an even length: a 5-byte body moves on by 6.
    at = body + size + (size & 1);
  }
  return WavData{};
}
