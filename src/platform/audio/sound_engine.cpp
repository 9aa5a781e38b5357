#include "platform/audio/sound_engine.h"

#include <algorithm>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/audio/sound_mixer.h"
#include "platform/audio/sound_wave_loader.h"

namespace {

struct LoadedWave {
  WaveData data;
  uint64_t serial = 0;  // tells a reused wave number from the freed wave
};

struct Sound {
  int32_t wave = -1;
  uint64_t waveSerial = 0;
  int32_t voice = -1;  // last voice it played on; the mixer knows if it still owns it
  float level = 1.0f;
};

// Handle tables are touched only by the calling (main) thread; the mixer is
// shared with the audio thread under mixLock, held only for O(1)-ish steps.
// 11.6 ms at 44.1 kHz.
constexpr int32_t kDevicePeriodFrames = 512;

struct SoundEngine {
  bool running = false;
  int32_t sampleRate = 0;
  int32_t channels = 0;
  std::string outputError;
  std::string loadError;
  uint64_t waveSerials = 0;
  std::vector<std::unique_ptr<LoadedWave>> waves;  // nullptr: freed number
  std::vector<Sound> sounds;
  std::mutex mixLock;
  Mixer mixer;

  ~SoundEngine() { sndShutdown(); }
};

SoundEngine engine;

// Runs on the audio thread.
void mixOutput(int16_t* out, int32_t frames) {
  std::lock_guard<std::mutex> hold(engine.mixLock);
  mixerMix(engine.mixer, out, frames);
}

bool formatSupported(int32_t sampleRate, int32_t channels) {
  return sampleRate >= 8000 && sampleRate <= 192000 && channels >= 1 && channels <= kMixMaxChannels;
}

void startMixing(int32_t sampleRate, int32_t channels) {
  engine.sampleRate = sampleRate;
  engine.channels = channels;
  {
    std::lock_guard<std::mutex> hold(engine.mixLock);
    mixerReset(engine.mixer, channels);
  }
  engine.running = true;
}

LoadedWave* validWave(int32_t wave) {
  if (!engine.running || wave < 0 || static_cast<size_t>(wave) >= engine.waves.size()) {
    return nullptr;
  }
  return engine.waves[static_cast<size_t>(wave)].get();
}

// The sound and its wave, or nullptr when either is gone.
Sound* validSound(int32_t sound, LoadedWave** wave) {
  if (!engine.running || sound < 0 || static_cast<size_t>(sound) >= engine.sounds.size()) {
    return nullptr;
  }
  Sound& s = engine.sounds[static_cast<size_t>(sound)];
  LoadedWave* w = validWave(s.wave);
  if (w == nullptr || w->serial != s.waveSerial) {
    return nullptr;
  }
  if (wave != nullptr) {
    *wave = w;
  }
  return &s;
}

uint32_t ownerOf(int32_t sound) { return static_cast<uint32_t>(sound) + 1u; }

// Decodes bytes into the first free wave number: 1 and *wave, or 0.
// Bytes of converted samples the engine holds, against kMaxWaveTotalBytes.
uint64_t heldWaveBytes() {
  uint64_t held = 0;
  for (const auto& w : engine.waves) {
    if (w) held += w->data.samples.size() * sizeof(int16_t);
  }
  return held;
}

int loadFailed(const char* reason) {
  engine.loadError = reason;
  return 0;
}

// Running out of memory on the way is a failed load like any other.
int addWave(std::vector<uint8_t>& bytes, int32_t* wave) try {
  auto loaded = std::make_unique<LoadedWave>();
  const uint64_t held = heldWaveBytes();
  const uint64_t room = held < kMaxWaveTotalBytes ? kMaxWaveTotalBytes - held : 0;
  engine.loadError.clear();
  if (!decodeWaveBytes(bytes, engine.sampleRate, engine.channels, room, loaded->data, engine.loadError)) {
    if (engine.loadError.empty()) engine.loadError = "cannot decode the sound";
    return 0;
  }
  loaded->serial = ++engine.waveSerials;
  size_t slot = 0;
  while (slot < engine.waves.size() && engine.waves[slot] != nullptr) {
    ++slot;
  }
  if (slot == engine.waves.size()) {
    engine.waves.push_back(std::move(loaded));
  } else {
    engine.waves[slot] = std::move(loaded);
  }
  *wave = static_cast<int32_t>(slot);
  engine.loadError.clear();
  return 1;
} catch (const std::bad_alloc&) {
  return loadFailed("out of memory");
}

}  // namespace

int sndInit(int32_t sampleRate, int32_t channels, int32_t buffers, int32_t framesPerBuffer, int32_t device) {
  (void)buffers;  // the output double-buffers on its own; only the buffer length is ours to choose.
  if (engine.running) {
    return 1;
  }
  if (!formatSupported(sampleRate, channels) || framesPerBuffer < 1 || framesPerBuffer > 65535) {
    engine.outputError = "unsupported output format";
    return 0;
  }
  // Mixing before the device runs, so the callback never sees an unset mixer.
  startMixing(sampleRate, channels);
  // The device runs shorter periods than the buffer the caller names: a
  // sound reaches the speaker sooner and closing the device waits less. The
  // mixer is the same either way.
  const int32_t period = std::min(framesPerBuffer, kDevicePeriodFrames);
  if (!backendOpenAudio(sampleRate, channels, period, device, mixOutput, engine.outputError)) {
    engine.running = false;
    return 0;
  }
  engine.outputError.clear();
  return 1;
}

const char* sndOutputError() { return engine.outputError.c_str(); }

const char* sndLoadError() { return engine.loadError.c_str(); }

int sndLoadWav(const char* fileName, int32_t* wave) {
  if (wave == nullptr) {
    return loadFailed("no wave to fill in");
  }
  *wave = -1;
  if (!engine.running) {
    return loadFailed("sound is not running");
  }
  std::vector<uint8_t> bytes;
  if (fileName == nullptr || !readFileBytes(fileName, kMaxDataFileBytes, bytes)) {
    return loadFailed("cannot read the file (missing, not a file, or over the size limit)");
  }
  return addWave(bytes, wave);
}

int sndLoadWavFromMemory(const uint8_t* bytes, size_t size, int32_t* wave) {
  if (wave == nullptr) {
    return loadFailed("no wave to fill in");
  }
  *wave = -1;
  if (!engine.running) {
    return loadFailed("sound is not running");
  }
  if ((bytes == nullptr && size > 0) || size > kMaxDataFileBytes) {
    return loadFailed(bytes == nullptr ? "no bytes" : "file too large");
  }
  try {
    std::vector<uint8_t> copy(bytes, bytes + size);
    return addWave(copy, wave);
  } catch (const std::bad_alloc&) {
    return loadFailed("out of memory");
  }
}

int sndFreeWave(int32_t wave) {
  LoadedWave* w = validWave(wave);
  if (w == nullptr) {
    return 0;
  }
  {
    std::lock_guard<std::mutex> hold(engine.mixLock);
    mixerStopSamples(engine.mixer, w->data.samples.data());
  }
  engine.waves[static_cast<size_t>(wave)].reset();
  return 1;
}

int sndCreateSound(int32_t wave, int32_t* sound) {
  LoadedWave* w = validWave(wave);
  if (w == nullptr || sound == nullptr || engine.sounds.size() >= static_cast<size_t>(INT32_MAX)) {
    return 0;
  }
  engine.sounds.push_back(Sound{wave, w->serial, -1});
  *sound = static_cast<int32_t>(engine.sounds.size() - 1);
  return 1;
}

int sndPlaySound(int32_t sound, int32_t loops) {
  LoadedWave* w = nullptr;
  Sound* s = validSound(sound, &w);
  if (s == nullptr) {
    return 0;
  }
  const int32_t plays = loops <= 0 ? kEndlessLoops : loops;
  std::lock_guard<std::mutex> hold(engine.mixLock);
  s->voice = mixerStart(engine.mixer, ownerOf(sound), s->voice, w->data.samples.data(), w->data.frames, plays,
                          s->level);
  return 1;
}

int sndGetLoops(int32_t sound, int32_t* loops) {
  Sound* s = validSound(sound, nullptr);
  if (s == nullptr || loops == nullptr) {
    return 0;
  }
  std::lock_guard<std::mutex> hold(engine.mixLock);
  *loops = mixerLoopsLeft(engine.mixer, s->voice, ownerOf(sound));
  return 1;
}

int sndSetSoundLevel(int32_t sound, float level) {
  Sound* s = validSound(sound, nullptr);
  if (s == nullptr) return 0;
  s->level = level;
  std::lock_guard<std::mutex> hold(engine.mixLock);
  mixerSetLevel(engine.mixer, s->voice, ownerOf(sound), level);
  return 1;
}

void sndSetMasterGain(float gain) {
  if (!engine.running) return;
  std::lock_guard<std::mutex> hold(engine.mixLock);
  mixerSetGain(engine.mixer, gain);
}

int sndStartHeadless(int32_t sampleRate, int32_t channels) {
  if (engine.running || !formatSupported(sampleRate, channels)) {
    return 0;
  }
  startMixing(sampleRate, channels);
  return 1;
}

void sndMixInto(int16_t* out, int32_t frames) {
  if (!engine.running || out == nullptr || frames <= 0) {
    return;
  }
  std::lock_guard<std::mutex> hold(engine.mixLock);
  mixerMix(engine.mixer, out, frames);
}

int sndWaveFrames(int32_t wave, int64_t* frames) {
  LoadedWave* w = validWave(wave);
  if (w == nullptr || frames == nullptr) {
    return 0;
  }
  *frames = w->data.frames;
  return 1;
}

void sndShutdown() {
  backendCloseAudio();
  engine.running = false;
  {
    std::lock_guard<std::mutex> hold(engine.mixLock);
    mixerReset(engine.mixer, engine.channels);
  }
  engine.sounds.clear();
  engine.waves.clear();
  engine.waveSerials = 0;
  engine.outputError.clear();
}
