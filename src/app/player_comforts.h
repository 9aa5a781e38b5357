// What the player may change beyond the machine's rules: sound volume, mute
// and full screen. None of it touches the game's state or its timing.
#pragma once

#include <cstdint>

#include "game/key_latches.h"

constexpr int32_t kVolumeSteps = 10;  // volume 10 is the sound as mixed; each step down is 3 dB
constexpr double kSpeakerMarkSeconds = 2.0;

struct PlayerComforts {
  int32_t volume = kVolumeSteps;  // 0 silent .. kVolumeSteps
  bool muted = false;
  double changedAt = -1e9;  // clock seconds of the last sound change; long ago
};

// Polls M, - and + (and the keypad's), F11 and Alt+Enter on every pass:
// sets the mixer's master gain, switches full screen.
void handlePlayerComforts(PlayerComforts& comforts, KeyLatches& latches);
// The mixer gain for the setting: 0 muted or at volume 0.
float masterGainFor(const PlayerComforts& comforts);
// True while the speaker mark shows: for two seconds after a change and
// for as long as the sound is muted.
bool speakerMarkDue(const PlayerComforts& comforts, double now);
