/*
 * Turns a WAV file into interleaved 16-bit samples at the caller's rate and channel count, with
 * SDL doing the decoding and the conversion. The file is read whole under a size cap, its chunk
 * lengths are cut to what it holds, and only then does SDL parse it from memory. Sound already in
 * the wanted format is copied straight out; other sound goes through a converter in a second
 * buffer. A failure returns false with a reason in error, and wave is written only in the last
 * step.
 */
#include "platform/sound_wave_loader.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Owns the buffer SDL_LoadWAV_RW hands back.
struct SdlWavBuffer {
  Uint8* data = nullptr;
  Uint32 length = 0;
  // SDL_FreeWAV accepts null, so this also holds after a failed load or an early release.
  ~SdlWavBuffer() { SDL_FreeWAV(data); }
};

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

uint32_t readLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void writeLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// SDL allocates what a chunk header claims before it reads; a chunk that
// says it runs past the end of the file is cut to what the file holds, so a
// claim of 4 GB costs no more than the file itself.
void clampChunksToFile(std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return;
  }
  // The RIFF length leaves out the first 8 bytes: a file of 100 bytes may claim at most 92.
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
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14. If the last pad
    // byte is absent, at lands one past size, and the break below keeps size - at from wrapping
    // round in the loop test.
    at += 8 + length + (length & 1u);
    if (at > size) {
      break;
    }
  }
}

// The whole file, or false when it cannot be read or is over the limit.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) {
    return fail(error, SDL_GetError());
  }
  const Sint64 size = SDL_RWsize(file);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxWavFileBytes) {
    SDL_RWclose(file);
    return fail(error, "file too large or unreadable");
  }
  bytes.resize(static_cast<size_t>(size));
  const size_t got = size > 0 ? SDL_RWread(file, bytes.data(), 1, bytes.size()) : 0;
  SDL_RWclose(file);
  bytes.resize(got);
  return true;
}

// Keeps whole frames only: 10 bytes of stereo make 10 / 4 = 2 frames, and the last 2 bytes are
// dropped. channels must be at least 1, as it is part of the divisor. Without a whole frame the
// old samples stay in place, so wave.frames is what tells.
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

bool loadWaveFile(const std::string& path, int32_t sampleRate, int32_t channels, WaveData& wave,
                  std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, error)) {
    return false;
  }
  clampChunksToFile(bytes);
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
  // SDL decoded into a buffer of its own, so the file's bytes can go before the conversion buffer
  // is allocated.
  bytes = std::vector<uint8_t>();
  const uint64_t frameBytes = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes == 0) {
    return fail(error, "no sample format");
  }
  const uint64_t inBytes = decoded.length - decoded.length % frameBytes;
  if (inBytes == 0) {
    return fail(error, "no sample data");
  }

  SDL_AudioCVT cvt{};
  const int build = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      static_cast<Uint8>(channels), sampleRate);
  if (build < 0) {
    return fail(error, SDL_GetError());
  }
  // 0 means the decoded sound already has the target format, rate and channels.
  if (build == 0) {
    if (inBytes > kMaxWaveBytes) {
      return fail(error, "sound too long");
    }
    keepSamples(wave, decoded.data, inBytes, channels);
    return wave.frames > 0 ? true : fail(error, "no sample data");
  }

  // The converter works in place in a buffer len_mult times the input.
  const uint64_t workBytes = inBytes * static_cast<uint64_t>(cvt.len_mult);
  // len_mult gives the room needed while converting, len_ratio the size of the result. The first
  // limit also keeps inBytes within the int that cvt.len takes.
  if (workBytes > kMaxConvertWorkBytes || static_cast<double>(inBytes) * cvt.len_ratio > kMaxWaveBytes) {
    return fail(error, "sound too long after conversion");
  }
  std::unique_ptr<Uint8[]> work(new (std::nothrow) Uint8[workBytes]);
  if (!work) {
    return fail(error, "out of memory");
  }
  std::memcpy(work.get(), decoded.data, inBytes);
  // Released now so both buffers are not held during the conversion; the null keeps the destructor
  // from freeing it again.
  SDL_FreeWAV(decoded.data);
  decoded.data = nullptr;
  cvt.buf = work.get();
  cvt.len = static_cast<int>(inBytes);
  if (SDL_ConvertAudio(&cvt) < 0) {
    return fail(error, SDL_GetError());
  }
  keepSamples(wave, work.get(), static_cast<uint64_t>(cvt.len_cvt), channels);
  return wave.frames > 0 ? true : fail(error, "no sample data after conversion");
}
