// The game's icon: the machine's red 7 on a gold-rimmed reel face.
#pragma once

#include <string>

#include "raster.h"

constexpr int kIconSize = 128;  // the desktop's; the page's installed icons are larger

// Writes the icon as a size square PNG with alpha, the kIconSize drawing
// scaled to it; false when the file fails.
bool writeIcon(const std::string& path, int size = kIconSize);
// The same icon at the window's size, keyed where it is clear.
Raster renderWindowIcon();
