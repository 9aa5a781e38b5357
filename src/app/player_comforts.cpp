#include "app/player_comforts.h"

#include <algorithm>
#include <cmath>

#include "game/key_bindings.h"
#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"

namespace {

// Every key of the list is polled, so each latch follows its key.
bool anyPressedOnce(KeyLatches& latches, const int32_t* keys, size_t count) {
  bool pressed = false;
  for (size_t i = 0; i < count; ++i) pressed = keyPressedOnce(latches, keys[i]) || pressed;
  return pressed;
}

void soundChanged(PlayerComforts& comforts) {
  comforts.changedAt = clockSeconds();
  sndSetMasterGain(masterGainFor(comforts));
}

}  // namespace

float masterGainFor(const PlayerComforts& comforts) {
  if (comforts.muted || comforts.volume <= 0) return 0.0f;
  return static_cast<float>(std::pow(10.0, -3.0 * (kVolumeSteps - comforts.volume) / 20.0));
}

bool speakerMarkDue(const PlayerComforts& comforts, double now) {
  return comforts.muted || now - comforts.changedAt < kSpeakerMarkSeconds;
}

void handlePlayerComforts(PlayerComforts& comforts, KeyLatches& latches) {
  if (keyPressedOnce(latches, kMuteKey)) {
    comforts.muted = !comforts.muted;
    soundChanged(comforts);
  }
  const bool down = anyPressedOnce(latches, kVolumeDownKeys, std::size(kVolumeDownKeys));
  const bool up = anyPressedOnce(latches, kVolumeUpKeys, std::size(kVolumeUpKeys));
  if (down != up) {
    // A volume key also ends a mute: the player wants to hear the change.
    comforts.muted = false;
    comforts.volume = std::clamp(comforts.volume + (up ? 1 : -1), 0, kVolumeSteps);
    soundChanged(comforts);
  }
  // Enter is looked at only when its press came with Alt, so a plain Enter
  // stays SPIN's.
  const bool fullScreen = keyPressedOnce(latches, kFullScreenKey);
  const bool altEnter = gfxKeyPressedWithAlt(kSpinEnterKey) && keyPressedOnce(latches, kSpinEnterKey);
  if (fullScreen || altEnter) gfxToggleFullScreen();
}
