// The window's own icon: the red 7 the data generator draws, as a picture in
// the data folder (kWindowIconImage in game/data_set.h).
#pragma once

// Shows the icon on the open window. Without a readable file the window has
// none, and nothing is said: the icon is no part of the game.
void showWindowIcon();
