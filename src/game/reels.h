// Reel spin and stop sequence.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "game/symbols.h"


void startSpin(GameState& state);
// Once per frame tick.
void updateReels(GameState& state);
void startBanner(GameState& state, int32_t mode, int32_t seconds);
// The win banner's two lines, as the HUD panel shows them: "You Won!" and
// "20 Coins!".
constexpr const char* kWinBannerTitle = "You Won!";
std::string winBannerAmount(int32_t win);
