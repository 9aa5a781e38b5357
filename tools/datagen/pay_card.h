// The help card: the pay table drawn with the reel symbols.
#pragma once

#include "raster.h"

constexpr int kCardWidth = 300;
constexpr int kCardHeight = 500;
// Row r shows kSymbols[r]; its tile's top-left corner.
constexpr int kCardTileX = 12;
constexpr int kCardFirstRowTop = 62;
constexpr int kCardRowStep = 31;
// Centres of the three, four and five in a row columns.
constexpr double kCardColumnX[3] = {112, 178, 248};

Raster renderPayCard();
