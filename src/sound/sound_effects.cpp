/*
 * Wraps the sound engine for the game: loads WAV files into handles kept by slot, and replays a
 * sound whose loop count has reached 0.
 */
#include "sound/sound_effects.h"

#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"

void initSound() {
  if (sndInit(44100, 2, 3, 2048, -1) != 0) {
    debugTrace("Sound Initialized!");
  } else {
    debugTrace(std::string("Sound Init Error:") + sndOutputError());
  }
}

int32_t loadSound(const std::string& path) {
  debugTrace("Loading->" + path);
  int32_t handle = 0;
  int32_t wave = -1;
  if (sndLoadWav(path.c_str(), &wave) == 1) {
    sndCreateSound(wave, &handle);
    debugTrace(std::to_string(handle));
  } else {
    debugTrace("Error loading " + path);
  }
  // Traced after a failed load too, then with the handle still at 0.
  debugTrace("Sound Loaded #" + std::to_string(handle));
  return handle;
}

void loadSoundSet(SoundSet& sounds, const std::vector<EffectFile>& files) {
  for (const EffectFile& file : files) sounds.slots[file.slot] = loadSound(file.path);
}

void keepAmbience(int32_t handle) {
  int32_t loops = 0;
  sndGetLoops(handle, &loops);
  // Any other count leaves the sound alone, so calling this repeatedly does not restart it midway.
  if (loops == 0) {
    sndPlaySound(handle, 10);
  }
}
