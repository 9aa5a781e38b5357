// What one frame tick does to a game besides drawing it.
#pragma once

#include <cstdint>

#include "game/game_state.h"

// Frame ticks a second: the reels move and the jackpot grows once a tick.
constexpr int32_t kFrameRate = 60;

// The rest of a tick after drawing: reels, ambience, jackpot growth.
void advanceFrame(GameState& state);
