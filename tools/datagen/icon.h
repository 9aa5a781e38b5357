// The desktop icon: the machine's red 7 on a gold-rimmed reel face.
#pragma once

#include <string>

#include "raster.h"

constexpr int kIconSize = 128;

// Writes the icon as a kIconSize square PNG with alpha; false when the file fails.
bool writeIcon(const std::string& path);
// The same icon at the window's size, keyed where it is clear.
Raster renderWindowIcon();
