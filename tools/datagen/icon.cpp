/*
 * Draws one icon at any requested size and delivers it either as a PNG that keeps its alpha or as
 * a raster for the window. Both routes share drawIcon, whose surface the caller must destroy.
 */
#include "icon.h"

#include <cairo.h>

#include "game/data_set.h"
#include "art_util.h"
#include "symbol_art.h"

namespace {

// The icon drawn size pixels a side: the kIconSize drawing scaled to fit.
cairo_surface_t* drawIcon(int size) {
  const double n = kIconSize;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  // All coordinates below stay in kIconSize units; a 256 pixel icon is drawn at a scale of 2.
  cairo_scale(cr, size / n, size / n);
  roundedRect(cr, 2, 2, n - 4, n - 4, n * 0.18);
  fillGold(cr, 2, n - 2);
  // Inset by 6 more units than the gold shape, which stays visible as the rim.
  roundedRect(cr, 8, 8, n - 16, n - 16, n * 0.14);
  fillVertical(cr, 8, n - 8, 0xFBF7EC, 0xD8D0BA);
  drawSymbolWithShadow(cr, SymbolKind::Seven, n / 2.0, n / 2.0, 0.95, 2.5);
  cairo_destroy(cr);
  return s;
}

}  // namespace

bool writeIcon(const std::string& path, int size) {
  cairo_surface_t* s = drawIcon(size);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

Raster renderWindowIcon() {
  cairo_surface_t* s = drawIcon(kWindowIconSize);
  Raster icon = rasterFromSurface(s);
  cairo_surface_destroy(s);
  return icon;
}
