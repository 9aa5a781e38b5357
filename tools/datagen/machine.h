// The slot-machine cabinet, 800 x 600, key colour around it.
#pragma once

#include "raster.h"

// Button labels in position order: insert coin, bet one, bet max, spin.
extern const char* const kButtonLabels[4];
// Their hot keys.
extern const char* const kButtonKeys[4];

Raster renderMachine();
