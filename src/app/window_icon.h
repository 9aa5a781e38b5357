// The window's own icon: the red 7 the data generator draws, as a picture in
// the data folder (kWindowIconImage in game/data_set.h).
#pragma once

#include <cstdint>

constexpr int32_t kWindowIconSize = 64;  // pixels a side

// Shows the icon on the open window. Without a readable file the window has
// none, and nothing is said: the icon is no part of the game.
void showWindowIcon();
