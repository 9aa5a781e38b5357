// The message ticker: a "|"-separated queue shown one message at a time, and
// the jackpot line when it is empty.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "platform/gfx.h"

// Queues a message.
void tickerAppend(GameState& state, const std::string& message);
// Draws this frame's line and drops the message on show after 3 seconds.
void drawTicker(GameState& state, GfxImage* target);
// Forgets when the last message was dropped; for tests.
void resetTickerTimer();
