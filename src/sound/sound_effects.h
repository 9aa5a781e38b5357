// The game's five sound effects: engine start-up, loading into the SoundSet,
// and keeping the casino ambience going.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sound handles of the effects; only slots 1 to 5 are ever filled.
struct SoundSet {
  int32_t slots[256] = {};
};

enum SoundSlot : int32_t {
  kSlotCoinDrop = 1,
  kSlotSlotPayoff = 2,
  kSlotSpinStop = 3,
  kSlotPayout = 4,
  kSlotCasino = 5,
};

// Starts the sound engine and traces the outcome.
void initSound();
// Loads one WAV file as a sound; returns its handle, 0 when it failed.
int32_t loadSound(const std::string& path);
// An effect's file and the slot it loads into.
struct EffectFile {
  SoundSlot slot;
  std::string path;
};

// Loads each effect into its slot, in the order given.
void loadSoundSet(SoundSet& sounds, const std::vector<EffectFile>& files);
// Restarts the ambience with 10 loops once it has finished; once per tick.
void keepAmbience(int32_t handle);
