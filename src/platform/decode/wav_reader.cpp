#include "platform/decode/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/little_endian.h"

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

struct Format {
  uint16_t tag = 0;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t bits = 0;
  uint32_t blockAlign = 0;
};

bool fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

// The "fmt " and "data" chunks; each chunk is cut to what the file holds.
bool findChunks(const uint8_t* bytes, size_t size, Format& format, const uint8_t*& data, size_t& dataBytes,
                std::string& error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return fail(error, "not a WAV file");
  }
  bool haveFormat = false;
  data = nullptr;
  size_t at = 12;
  while (size - at >= 8) {
    const size_t length = std::min<size_t>(readLe32(bytes + at + 4), size - at - 8);
    const uint8_t* body = bytes + at + 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && length >= 16) {
      format.tag = static_cast<uint16_t>(readLe16(body));
      format.channels = readLe16(body + 2);
      format.rate = readLe32(body + 4);
      format.blockAlign = readLe16(body + 12);
      format.bits = readLe16(body + 14);
      if (format.tag == kExtensible && length >= 26) format.tag = static_cast<uint16_t>(readLe16(body + 24));
      haveFormat = true;
    } else if (std::memcmp(bytes + at, "data", 4) == 0 && data == nullptr) {
      data = body;
      dataBytes = length;
    }
    at += 8 + length + (length & 1u);
    if (at > size) break;
  }
  if (!haveFormat) return fail(error, "no format chunk");
  if (data == nullptr) return fail(error, "no data chunk");
  return true;
}

bool formatReadable(const Format& f) {
  if (f.channels == 0 || f.channels > 8 || f.rate == 0 || f.rate > 384000) return false;
  const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool real = f.tag == kFloat && (f.bits == 32 || f.bits == 64);
  return (pcm || real) && f.blockAlign >= f.channels * (f.bits / 8);
}

// One sample as a float in [-1, 1].
float sampleAt(const uint8_t* p, const Format& f) {
  if (f.tag == kFloat) {
    if (f.bits == 32) {
      float v;
      std::memcpy(&v, p, 4);
      return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    double v;
    std::memcpy(&v, p, 8);
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
  }
  switch (f.bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(readLe16(p)) / 32768.0f;
    case 24: return static_cast<int32_t>(readLittleEndian(p, 3) << 8) / 2147483648.0f;
    default: return static_cast<int32_t>(readLe32(p)) / 2147483648.0f;
  }
}

int16_t toSample(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

bool readWav(const uint8_t* bytes, size_t size, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
             WaveData& wave, std::string& error) {
  wave = WaveData{};
  if (bytes == nullptr) return fail(error, "no file");
  if (sampleRate <= 0 || channels < 1 || channels > 2) return fail(error, "unsupported output format");
  Format format;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  if (!findChunks(bytes, size, format, data, dataBytes, error)) return false;
  if (!formatReadable(format)) return fail(error, "unsupported sample format");
  const uint64_t inFrames = dataBytes / format.blockAlign;
  const uint64_t outFrames = inFrames * static_cast<uint64_t>(sampleRate) / format.rate;
  if (outFrames == 0) return true;  // a sound that plays nothing
  if (outFrames * static_cast<uint64_t>(channels) * sizeof(int16_t) > maxWaveBytes) {
    return fail(error, "sound too long after conversion");
  }

  // Source frames as floats in the output's channel layout: mono is copied
  // to both sides, more channels fold into the first two (or into one).
  const uint32_t step = format.bits / 8;
  auto frameAt = [&](uint64_t i, float out[2]) {
    const uint8_t* p = data + i * format.blockAlign;
    if (channels == 1) {
      float sum = 0;
      for (uint32_t c = 0; c < format.channels; ++c) sum += sampleAt(p + c * step, format);
      out[0] = sum / static_cast<float>(format.channels);
    } else if (format.channels == 1) {
      out[0] = out[1] = sampleAt(p, format);
    } else {
      out[0] = sampleAt(p, format);
      out[1] = sampleAt(p + step, format);
    }
  };

  wave.samples.resize(outFrames * static_cast<uint64_t>(channels));
  const double ratio = static_cast<double>(format.rate) / sampleRate;
  for (uint64_t i = 0; i < outFrames; ++i) {
    // Linear interpolation between the two nearest source frames.
    const double at = static_cast<double>(i) * ratio;
    const uint64_t first = std::min<uint64_t>(static_cast<uint64_t>(at), inFrames - 1);
    const uint64_t second = std::min<uint64_t>(first + 1, inFrames - 1);
    const float t = static_cast<float>(at - static_cast<double>(first));
    float a[2] = {}, b[2] = {};
    frameAt(first, a);
    if (t != 0.0f) frameAt(second, b);
    for (int c = 0; c < channels; ++c) {
      wave.samples[i * channels + c] = toSample(t != 0.0f ? a[c] + (b[c] - a[c]) * t : a[c]);
    }
  }
  wave.frames = static_cast<int64_t>(outFrames);
  return true;
}
