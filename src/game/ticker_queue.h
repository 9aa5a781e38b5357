// The message ticker's queue: "|"-separated messages in GameState::tickerText,
// shown one at a time by the ticker on screen.
#pragma once

#include <string>

#include "game/game_state.h"

// Queues a message; the one way anything puts a message on the ticker.
void tickerAppend(GameState& state, const std::string& message);
