// The reel strip: eleven 85-row cells, shared by all five reels.
#pragma once

#include "game/symbols.h"
#include "raster.h"

constexpr int kStripCells = kStopCount;

// Cell c holds the symbol of stop (c + 10) mod 11, the reel's middle row
// when it rests on that stop.
Raster renderReelStrip();
