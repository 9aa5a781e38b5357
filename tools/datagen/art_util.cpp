#include "art_util.h"

void setRgb(cairo_t* cr, uint32_t c, double alpha) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha);
}

void addStop(cairo_pattern_t* p, double at, uint32_t c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                    alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y1, double y2, uint32_t top, uint32_t bottom, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  addStop(p, 0, top);
  addStop(p, 1, bottom);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void fillChrome(cairo_t* cr, double y1, double y2, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  addStop(p, 0.0, 0xF4F6F8);
  addStop(p, 0.35, 0x9AA0A8);
  addStop(p, 0.5, 0x5A6068);
  addStop(p, 0.62, 0xC8CDD4);
  addStop(p, 1.0, 0x70767E);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void fillGold(cairo_t* cr, double y1, double y2, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  addStop(p, 0.0, 0xFFF2B0);
  addStop(p, 0.4, 0xE0A820);
  addStop(p, 0.55, 0x9A6A08);
  addStop(p, 0.7, 0xF0C040);
  addStop(p, 1.0, 0x8A5A00);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(p);
}

ArtCanvas makeArtCanvas(int width, int height) {
  ArtCanvas c;
  c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  c.cr = cairo_create(c.surface);
  return c;
}

Raster finishArtCanvas(ArtCanvas& c) {
  cairo_destroy(c.cr);
  Raster r = rasterFromSurface(c.surface);
  cairo_surface_destroy(c.surface);
  c = {};
  return r;
}
