// WAV decoding and conversion with SDL.
#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "platform/backend.h"

namespace {

// Owns the buffer SDL_LoadWAV_RW hands back.
struct SdlWavBuffer {
  Uint8* data = nullptr;
  Uint32 length = 0;
  ~SdlWavBuffer() { SDL_FreeWAV(data); }
};

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

void keepSamples(WaveData& wave, const Uint8* bytes, uint64_t byteCount, int32_t channels) {
  const uint64_t frameBytes = sizeof(int16_t) * static_cast<uint64_t>(channels);
  const uint64_t frames = byteCount / frameBytes;
  wave.frames = 0;
  if (frames == 0) {
    return;
  }
  wave.samples.resize(frames * static_cast<uint64_t>(channels));
  std::memcpy(wave.samples.data(), bytes, frames * frameBytes);
  wave.frames = static_cast<int64_t>(frames);
}

}  // namespace

bool backendDecodeWav(std::vector<uint8_t>& bytes, int32_t sampleRate, int32_t channels, uint64_t maxWaveBytes,
                      WaveData& wave, std::string& error) {
  if (bytes.size() > INT_MAX) {
    return fail(error, "file too large");
  }
  SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (file == nullptr) {
    return fail(error, SDL_GetError());
  }
  SDL_AudioSpec spec{};
  SdlWavBuffer decoded;
  // SDL closes the memory file in every case.
  if (SDL_LoadWAV_RW(file, 1, &spec, &decoded.data, &decoded.length) == nullptr) {
    return fail(error, SDL_GetError());
  }
  bytes = std::vector<uint8_t>();
  const uint64_t frameBytes = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes == 0) {
    return fail(error, "no sample format");
  }
  const uint64_t inBytes = decoded.length - decoded.length % frameBytes;
  if (inBytes == 0) {
    // A well-formed sound with no samples: it loads, and plays nothing.
    wave = WaveData{};
    return true;
  }

  SDL_AudioCVT cvt{};
  const int build = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      static_cast<Uint8>(channels), sampleRate);
  if (build < 0) {
    return fail(error, SDL_GetError());
  }
  if (build == 0) {
    if (inBytes > maxWaveBytes) {
      return fail(error, "sound too long");
    }
    keepSamples(wave, decoded.data, inBytes, channels);
    return true;
  }

  // The converter works in place in a buffer len_mult times the input.
  const uint64_t workBytes = inBytes * static_cast<uint64_t>(cvt.len_mult);
  if (workBytes > kMaxConvertWorkBytes || static_cast<double>(inBytes) * cvt.len_ratio > static_cast<double>(maxWaveBytes)) {
    return fail(error, "sound too long after conversion");
  }
  std::unique_ptr<Uint8[]> work(new (std::nothrow) Uint8[workBytes]);
  if (!work) {
    return fail(error, "out of memory");
  }
  std::memcpy(work.get(), decoded.data, inBytes);
  SDL_FreeWAV(decoded.data);
  decoded.data = nullptr;
  cvt.buf = work.get();
  cvt.len = static_cast<int>(inBytes);
  if (SDL_ConvertAudio(&cvt) < 0) {
    return fail(error, SDL_GetError());
  }
  // Too short to leave a frame at the output rate: an empty sound as well.
  keepSamples(wave, work.get(), static_cast<uint64_t>(cvt.len_cvt), channels);
  return true;
}
