// Reel spin and stop sequence.
#pragma once

#include <cstdint>

#include "game/game_state.h"

constexpr int32_t kSymbolHeight = 85;
constexpr int32_t kStripHeight = 935;
constexpr int32_t kTopRestPosition = 850;
constexpr int32_t kArmingStopIndex = 9;

void startSpin(GameState& state);
// Once per frame tick.
void updateReels(GameState& state);
void startBanner(GameState& state, int32_t mode, int32_t seconds);
