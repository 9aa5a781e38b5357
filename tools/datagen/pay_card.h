// The help card: the pay table drawn with the reel symbols.
#pragma once

#include "game/machine_layout.h"
#include "raster.h"

constexpr int kCardWidth = kHelpCard.width;
constexpr int kCardHeight = kHelpCard.height;
// Row r shows kSymbols[r]; its tile's top-left corner.
constexpr int kCardTileX = 12;
constexpr int kCardFirstRowTop = 60;
constexpr int kCardRowStep = 27;
// Centres of the three, four and five in a row columns.
constexpr double kCardColumnX[3] = {112, 178, 248};

Raster renderPayCard();
