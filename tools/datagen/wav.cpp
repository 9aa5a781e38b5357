#include "wav.h"

#include <cstdio>
#include <cstring>

namespace {
void put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
uint32_t get16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t get32(const std::vector<unsigned char>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
}  // namespace

bool writeWav(const std::vector<int16_t>& samples, int sampleRate, const std::string& path) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<unsigned char> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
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
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

WavData readWav(const std::string& path) {
  WavData out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  std::vector<unsigned char> b;
  unsigned char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
  std::fclose(f);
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
    at = body + size + (size & 1);
  }
  return WavData{};
}
