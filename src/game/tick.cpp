/*
 * Moves the reels first, so a jackpot won pays the amount before this tick's increment.
 */
#include "game/tick.h"

#include "game/reels.h"
#include "sound/sound_effects.h"

void advanceFrame(GameState& state) {
  updateReels(state);
  keepAmbience(state.soundSet.slots[kSlotCasino]);
  state.jackpot = saturatingAdd(state.jackpot, 1);
}
