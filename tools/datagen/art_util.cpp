/*
 * Wraps the cairo steps the pictures repeat: colours from packed RGB, rounded paths, gradient
 * fills, and the life of a canvas. The fill helpers work on the context's current path and consume
 * it unless preserve is set. Every canvas from makeArtCanvas should end in finishArtCanvas, which
 * frees it and hands back the pixels.
 */
#include "art_util.h"

void setRgb(cairo_t* cr, uint32_t c, double alpha) {
  // 0xFF8000 splits into 255, 128 and 0, which become 1.0, about 0.502 and 0.0.
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha);
}

void addStop(cairo_pattern_t* p, double at, uint32_t c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                    alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starting a new sub-path stops cairo from drawing a line from the previous point to the first
  // arc, so several rectangles can share one path. cairo_arc itself adds the straight edges
  // between corners.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void fillGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<ColourStop> stops, bool preserve) {
  for (const ColourStop& stop : stops) addStop(gradient, stop.offset, stop.rgb, stop.alpha);
  cairo_set_source(cr, gradient);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  // The context holds its own reference to its source, so this only drops the caller's.
  cairo_pattern_destroy(gradient);
}

void fillVertical(cairo_t* cr, double y1, double y2, uint32_t top, uint32_t bottom, bool preserve) {
  fillGradient(cr, cairo_pattern_create_linear(0, y1, 0, y2), {{0, top}, {1, bottom}}, preserve);
}

void fillChrome(cairo_t* cr, double y1, double y2, bool preserve) {
  fillGradient(cr, cairo_pattern_create_linear(0, y1, 0, y2),
               {{0.0, 0xF4F6F8}, {0.35, 0x9AA0A8}, {0.5, 0x5A6068}, {0.62, 0xC8CDD4}, {1.0, 0x70767E}}, preserve);
}

void fillGold(cairo_t* cr, double y1, double y2, bool preserve) {
  fillGradient(cr, cairo_pattern_create_linear(0, y1, 0, y2),
               {{0.0, 0xFFF2B0}, {0.4, 0xE0A820}, {0.55, 0x9A6A08}, {0.7, 0xF0C040}, {1.0, 0x8A5A00}}, preserve);
}

ArtCanvas makeArtCanvas(int width, int height) {
  ArtCanvas c;
  c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  c.cr = cairo_create(c.surface);
  return c;
}

Raster finishArtCanvas(ArtCanvas& c) {
  // Both handles are released here and then cleared, so copies of c.cr taken earlier must not be
  // used afterwards.
  cairo_destroy(c.cr);
  Raster r = rasterFromSurface(c.surface);
  cairo_surface_destroy(c.surface);
  c = {};
  return r;
}
