#include "sign.h"

#include <cmath>

#include "art_text.h"
#include "art_util.h"

namespace {
constexpr int kW = 445;
constexpr int kH = 72;

void drawBulb(cairo_t* cr, double x, double y, bool lit) {
  if (lit) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, 9);
    addStop(glow, 0.0, 0xFFF0A0, 0.8);
    addStop(glow, 1.0, 0xFFB000, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, y, 9, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  cairo_arc(cr, x, y, 3.6, 0, 2 * kPi);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - 1, y - 1, 0.2, x, y, 3.6);
  addStop(p, 0.0, lit ? 0xFFFFFF : 0x8A7A60);
  addStop(p, 0.6, lit ? 0xFFF0A0 : 0x5A4A38);
  addStop(p, 1.0, lit ? 0xFFB020 : 0x302418);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}
}  // namespace

Raster renderSign(bool lit) {
  ArtCanvas c = makeArtCanvas(kW, kH);
  cairo_t* cr = c.cr;
  // Gold frame edge to edge, so the sign is opaque everywhere.
  cairo_rectangle(cr, 0, 0, kW, kH);
  fillGold(cr, 0, kH);
  if (!lit) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
  }
  roundedRect(cr, 4, 4, kW - 8, kH - 8, 8);
  cairo_pattern_t* bg = cairo_pattern_create_radial(kW / 2.0, kH / 2.0, 10, kW / 2.0, kH / 2.0, kW / 2.0);
  addStop(bg, 0.0, lit ? 0xC81424 : 0x3A060A);
  addStop(bg, 0.6, lit ? 0x7A0810 : 0x240406);
  addStop(bg, 1.0, lit ? 0x3A0006 : 0x140203);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);

  // Chaser bulbs round the edge.
  for (double x = 14; x <= kW - 13; x += 17.8) {
    drawBulb(cr, x, 11, lit);
    drawBulb(cr, x, kH - 11, lit);
  }
  for (double y = 28; y <= kH - 28; y += 16) {
    drawBulb(cr, 11, y, lit);
    drawBulb(cr, kW - 11, y, lit);
  }

  const double base = 51;
  useArtFont(cr, ArtFont::SansBoldItalic, 40);
  if (lit) {
    // Neon glow: wide faint strokes under the letters.
    for (int i = 4; i >= 1; --i) {
      textPathCentred(cr, "Torvel Slots", kW / 2.0, base);
      setRgb(cr, 0xFFC030, 0.10);
      cairo_set_line_width(cr, i * 4.0);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
  }
  textPathCentred(cr, "Torvel Slots", kW / 2.0, base);
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(cr, lit ? 0x4A0004 : 0x1A0202);
  cairo_stroke(cr);
  textPathCentred(cr, "Torvel Slots", kW / 2.0, base);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, base - 30, 0, base + 8);
  if (lit) {
    addStop(gold, 0.0, 0xFFFFF0);
    addStop(gold, 0.45, 0xFFE060);
    addStop(gold, 0.55, 0xF0A810);
    addStop(gold, 1.0, 0xFFD040);
  } else {
    addStop(gold, 0.0, 0x7A6840);
    addStop(gold, 1.0, 0x4A3818);
  }
  cairo_set_source(cr, gold);
  cairo_fill(cr);
  cairo_pattern_destroy(gold);

  // Small stars either side of the title.
  for (double sx : {52.0, kW - 52.0}) {
    for (int i = 0; i < 10; ++i) {
      double r = (i % 2 == 0) ? 11 : 4.5;
      double a = -kPi / 2 + i * kPi / 5;
      double px = sx + r * std::cos(a), py = 37 + r * std::sin(a);
      i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    setRgb(cr, lit ? 0xFFF4B0 : 0x5A4A30);
    cairo_fill(cr);
  }
  return finishArtCanvas(c);
}
