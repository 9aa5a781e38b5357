// What a finished spin pays, and the jackpot.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"

// Letter of a resting reel position: code 64 + position / 85, rounded.
char stopLetter(int32_t reelPosition);
// The combination: the letters of the reels the bet counts.
std::string spinCombination(const GameState& state);
// Pays the five resting reels for the current bet; also stores it in lastWin.
int32_t evaluatePayout(GameState& state);
