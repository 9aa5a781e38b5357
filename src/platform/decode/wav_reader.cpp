#include "platform/decode/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/little_endian.h"

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kALaw = 6;
constexpr uint16_t kMuLaw = 7;
constexpr uint16_t kExtensible = 0xFFFE;
// An extensible format names its sample format with this GUID, the format
// tag in its first two bytes.
constexpr uint8_t kSubFormatTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
// The highest sample rate the desktop build converts to 44.1 kHz rightly:
// it takes up to 4,194,302 Hz, but gives sounds of a wrong length past this.
constexpr uint32_t kMaxRate = 4194217;
constexpr uint32_t kMaxChannels = 8;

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

// The format in a "fmt " chunk; false when the chunk is too short for it.
bool readFormat(const uint8_t* body, uint64_t length, Format& format) {
  if (length < 16) return false;
  format.tag = static_cast<uint16_t>(readLe16(body));
  format.channels = readLe16(body + 2);
  format.rate = readLe32(body + 4);
  format.blockAlign = readLe16(body + 12);
  format.bits = readLe16(body + 14);
  if (format.tag != kExtensible) return true;
  // An extension of at least 22 bytes, ending in the sample format's GUID.
  if (length < 40 || readLe16(body + 16) < 22 || std::memcmp(body + 26, kSubFormatTail, 14) != 0) {
    format.tag = 0;
  } else {
    format.tag = static_cast<uint16_t>(readLe16(body + 24));
  }
  return true;
}

// The first "fmt " chunk and the first "data" chunk after it, among the
// chunks that begin inside the RIFF chunk (a RIFF size of 0 says nothing);
// each chunk is cut to what the file holds. A "data" chunk before the
// format is refused, as the desktop build does.
bool findChunks(const uint8_t* bytes, size_t size, Format& format, const uint8_t*& data, uint64_t& dataBytes,
                std::string& error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return fail(error, "not a WAV file");
  }
  const uint64_t fileSize = size;
  const uint64_t riffSize = readLe32(bytes + 4);
  const uint64_t riffEnd = riffSize == 0 ? fileSize : std::min(fileSize, 8 + riffSize);
  bool haveFormat = false;
  data = nullptr;
  for (uint64_t at = 12; at < riffEnd && fileSize - at >= 8;) {
    const uint64_t length = std::min<uint64_t>(readLe32(bytes + at + 4), fileSize - at - 8);
    const uint8_t* body = bytes + at + 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && !haveFormat) {
      if (!readFormat(body, length, format)) return fail(error, "format chunk too short");
      haveFormat = true;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      if (!haveFormat) return fail(error, "data chunk before the format chunk");
      data = body;
      dataBytes = length;
      break;
    }
    at += 8 + length + (length & 1u);
  }
  if (!haveFormat) return fail(error, "no format chunk");
  if (data == nullptr) return fail(error, "no data chunk");
  return true;
}

uint32_t bytesPerSample(const Format& f) { return f.bits / 8; }

// What the desktop build reads and converts: PCM of 8 to 32 bits, 32-bit
// float, 8-bit A-law and mu-law; 1 to 8 channels up to its highest rate; a
// block align that divides the frame, the frames packed whatever it says
// (but 24 bits, whose frames the desktop counts by the block align and then
// reads past the data: only whole frames there).
bool formatReadable(const Format& f) {
  if (f.channels == 0 || f.channels > kMaxChannels || f.rate == 0 || f.rate > kMaxRate) return false;
  const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool real = f.tag == kFloat && f.bits == 32;
  const bool companded = (f.tag == kALaw || f.tag == kMuLaw) && f.bits == 8;
  if (!pcm && !real && !companded) return false;
  const uint32_t frame = f.channels * bytesPerSample(f);
  if (f.bits == 24) return f.blockAlign == frame;
  return f.blockAlign != 0 && frame % f.blockAlign == 0;
}

int16_t aLawSample(uint8_t code) {
  const uint8_t a = code ^ 0x55;
  int32_t t = (a & 0x0F) << 4;
  const int segment = (a & 0x70) >> 4;
  t += segment == 0 ? 8 : 0x108;
  if (segment > 1) t <<= segment - 1;
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

int16_t muLawSample(uint8_t code) {
  const uint8_t u = static_cast<uint8_t>(~code);
  int32_t t = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
  return static_cast<int16_t>((u & 0x80) ? 0x84 - t : t - 0x84);
}

// One sample as a float in [-1, 1].
float sampleAt(const uint8_t* p, const Format& f) {
  switch (f.tag) {
    case kFloat: {
      float v;
      std::memcpy(&v, p, 4);
      return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    case kALaw: return aLawSample(p[0]) / 32768.0f;
    case kMuLaw: return muLawSample(p[0]) / 32768.0f;
    default: break;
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

// How 3 to 8 channels fold into two, each channel's weight on the left and
// on the right: the desktop build's converter's own, so both builds sound
// alike.
struct Weights {
  float left;
  float right;
};
constexpr Weights kFold3[] = {{0.8f, 0}, {0, 0.8f}, {0.2f, 0.2f}};
constexpr Weights kFold4[] = {{0.421f, 0}, {0, 0.421f}, {0.359f, 0.220f}, {0.220f, 0.359f}};
constexpr Weights kFold5[] = {{0.374222f, 0}, {0, 0.374222f}, {0.111110f, 0.111110f}, {0.319111f, 0.195556f},
                              {0.195556f, 0.319111f}};
constexpr Weights kFold6[] = {{0.294545f, 0},         {0, 0.294545f},         {0.208181f, 0.208181f},
                              {0.090909f, 0.090909f}, {0.251818f, 0.154546f}, {0.154546f, 0.251818f}};
constexpr Weights kFold7[] = {{0.247385f, 0},         {0, 0.247385f},         {0.174461f, 0.174461f},
                              {0.076922f, 0.076922f}, {0.174461f, 0.174461f}, {0.226154f, 0.100615f},
                              {0.100615f, 0.226154f}};
constexpr Weights kFold8[] = {{0.211866f, 0},         {0, 0.211866f},         {0.150267f, 0.150267f},
                              {0.066666f, 0.066666f}, {0.181067f, 0.111066f}, {0.111066f, 0.181067f},
                              {0.194133f, 0.085867f}, {0.085867f, 0.194133f}};
constexpr const Weights* kFolds[] = {kFold3, kFold4, kFold5, kFold6, kFold7, kFold8};

}  // namespace

bool readWav(const uint8_t* bytes, size_t size, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
             WaveData& wave, std::string& error) {
  wave = WaveData{};
  if (bytes == nullptr) return fail(error, "no file");
  if (sampleRate <= 0 || channels < 1 || channels > 2) return fail(error, "unsupported output format");
  Format format;
  const uint8_t* data = nullptr;
  uint64_t dataBytes = 0;
  if (!findChunks(bytes, size, format, data, dataBytes, error)) return false;
  if (!formatReadable(format)) return fail(error, "unsupported sample format");
  const uint32_t step = bytesPerSample(format);
  const uint64_t frameBytes = uint64_t{format.channels} * step;
  const uint64_t inFrames = dataBytes / frameBytes;
  const uint64_t outFrames = inFrames * static_cast<uint64_t>(sampleRate) / format.rate;
  if (outFrames == 0) return true;  // a sound that plays nothing
  if (outFrames * static_cast<uint64_t>(channels) * sizeof(int16_t) > maxWaveBytes) {
    return fail(error, "sound too long after conversion");
  }

  // Source frames as floats in the output's channel layout: mono is copied
  // to both sides; more channels fold into two with their weights, or into
  // one by their mean.
  const Weights* fold = format.channels > 2 ? kFolds[format.channels - 3] : nullptr;
  auto frameAt = [&](uint64_t i, float out[2]) {
    const uint8_t* p = data + i * frameBytes;
    if (channels == 1) {
      float sum = 0;
      for (uint32_t c = 0; c < format.channels; ++c) sum += sampleAt(p + c * step, format);
      out[0] = sum / static_cast<float>(format.channels);
    } else if (format.channels == 1) {
      out[0] = out[1] = sampleAt(p, format);
    } else if (fold) {
      out[0] = out[1] = 0;
      for (uint32_t c = 0; c < format.channels; ++c) {
        const float v = sampleAt(p + c * step, format);
        out[0] += v * fold[c].left;
        out[1] += v * fold[c].right;
      }
    } else {
      out[0] = sampleAt(p, format);
      out[1] = sampleAt(p + step, format);
    }
  };

  wave.samples.resize(outFrames * static_cast<uint64_t>(channels));
  // 16-bit samples at the output's rate, mono or in the output's channels,
  // come out of the conversion below as they went in: copied as they are.
  if (format.tag == kPcm && format.bits == 16 && format.rate == static_cast<uint32_t>(sampleRate) &&
      (format.channels == 1 || format.channels == static_cast<uint32_t>(channels))) {
    const uint32_t stride = format.channels == 1 ? 0 : 2;
    int16_t* out = wave.samples.data();
    for (uint64_t i = 0; i < outFrames; ++i) {
      const uint8_t* p = data + i * frameBytes;
      for (int c = 0; c < channels; ++c) *out++ = static_cast<int16_t>(readLe16(p + c * stride));
    }
    wave.frames = static_cast<int64_t>(outFrames);
    return true;
  }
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
