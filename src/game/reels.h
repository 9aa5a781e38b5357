// Reel spin and stop sequence.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/symbols.h"


void startSpin(GameState& state);
// Once per frame tick.
void updateReels(GameState& state);
void startBanner(GameState& state, int32_t mode, int32_t seconds);
