// The reel symbols, drawn with cairo, and the tiles made from them.
#pragma once

#include <cairo.h>

#include "raster.h"
#include "game/symbols.h"

// Draws a symbol centred on the origin, about 80 units across.
void drawSymbol(cairo_t* cr, SymbolKind kind);
// The symbol with a soft drop shadow, centred at (cx, cy) and scaled.
void drawSymbolWithShadow(cairo_t* cr, SymbolKind kind, double cx, double cy, double scale, double shadow);

constexpr int kStripCellSize = kSymbolHeight;
constexpr int kCardTileWidth = 40;
constexpr int kCardTileHeight = 26;

// One 85 x 85 cell of the reel strip.
Raster renderStripCell(SymbolKind kind);
// The small framed picture of a symbol on the pay-table card.
Raster renderCardTile(SymbolKind kind);
