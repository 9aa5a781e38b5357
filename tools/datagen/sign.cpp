/*
 * Paints the marquee sign in a lit or a dimmed version. Both share the same geometry and differ
 * only in colours, bulb halos and the neon glow, so swapping one for the other shifts nothing.
 * Layers go down from back to front: frame, panel, bulbs, title, stars.
 */
#include "sign.h"

#include <cmath>

#include "art_text.h"
#include "art_util.h"

namespace {
constexpr int kW = 445;
constexpr int kH = 72;

void drawBulb(cairo_t* cr, double x, double y, bool lit) {
  if (lit) {
    cairo_arc(cr, x, y, 9, 0, 2 * kPi);
    fillGradient(cr, cairo_pattern_create_radial(x, y, 0, x, y, 9), {{0.0, 0xFFF0A0, 0.8}, {1.0, 0xFFB000, 0.0}});
  }
  cairo_arc(cr, x, y, 3.6, 0, 2 * kPi);
  fillGradient(cr, cairo_pattern_create_radial(x - 1, y - 1, 0.2, x, y, 3.6),
               {{0.0, lit ? 0xFFFFFFu : 0x8A7A60u}, {0.6, lit ? 0xFFF0A0u : 0x5A4A38u}, {1.0, lit ? 0xFFB020u : 0x302418u}});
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
  // The 4-pixel inset leaves the gold showing as a frame around the panel.
  roundedRect(cr, 4, 4, kW - 8, kH - 8, 8);
  fillGradient(cr, cairo_pattern_create_radial(kW / 2.0, kH / 2.0, 10, kW / 2.0, kH / 2.0, kW / 2.0),
               {{0.0, lit ? 0xC81424u : 0x3A060Au}, {0.6, lit ? 0x7A0810u : 0x240406u}, {1.0, lit ? 0x3A0006u : 0x140203u}});

  // Chaser bulbs round the edge.
  for (double x = 14; x <= kW - 13; x += 17.8) {
    drawBulb(cr, x, 11, lit);
    drawBulb(cr, x, kH - 11, lit);
  }
  // kH - 28 is 44, so each side gets two bulbs, at 28 and 44.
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
  // Stroked before the fill, which then covers the inner half and leaves 2 pixels of outline
  // outside the letters.
  textPathCentred(cr, "Torvel Slots", kW / 2.0, base);
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(cr, lit ? 0x4A0004 : 0x1A0202);
  cairo_stroke(cr);
  textPathCentred(cr, "Torvel Slots", kW / 2.0, base);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, base - 30, 0, base + 8);
  if (lit)
    fillGradient(cr, gold, {{0.0, 0xFFFFF0}, {0.45, 0xFFE060}, {0.55, 0xF0A810}, {1.0, 0xFFD040}});
  else
    fillGradient(cr, gold, {{0.0, 0x7A6840}, {1.0, 0x4A3818}});

  // Small stars either side of the title.
  for (double sx : {52.0, kW - 52.0}) {
    for (int i = 0; i < 10; ++i) {
      double r = (i % 2 == 0) ? 11 : 4.5;
      // Steps of 36 degrees from straight up, the radius alternating between tips and notches.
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
