/*
 * Builds the reel strip by pasting each stop's symbol into the cell that stripCellOfStop gives for
 * that stop.
 */
#include "strip.h"

#include "symbol_art.h"

Raster renderReelStrip() {
  Raster strip = makeRaster(kStripCellSize, kStripCellSize * kStripCells, 0);
  for (int stopIndex = 0; stopIndex < kStripCells; ++stopIndex) {
    const SymbolEntry& e = symbolForLetter(letterOfStop(stopIndex));
    pasteRaster(strip, renderStripCell(e.kind), 0, stripCellOfStop(stopIndex) * kStripCellSize);
  }
  return strip;
}
