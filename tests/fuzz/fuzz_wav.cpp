// WAV loading and conversion to the engine's output format, with the engine
// running on SDL's dummy output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/sound_engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (sndInit(44100, 2, 3, 2048, -1) == 0) {
    std::fprintf(stderr, "sound engine did not start: %s\n", sndOutputError());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t wave = -1;
  if (sndLoadWavFromMemory(data, size, &wave) != 1) {
    if (wave != -1) std::abort();  // a failed load must leave no handle
    return 0;
  }
  int64_t frames = 0;
  if (sndWaveFrames(wave, &frames) != 1 || frames < 0) std::abort();  // an empty sound has 0
  // Playing it makes the audio thread read the converted samples.
  int32_t sound = -1;
  if (size % 8 == 0 && sndCreateSound(wave, &sound) == 1) sndPlaySound(sound, 1);
  if (sndFreeWave(wave) != 1) std::abort();
  return 0;
}
