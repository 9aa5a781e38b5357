/*
 * Draws the reel symbols as vector art and renders them onto strip cells and pay card tiles.
 * Symbols are drawn around the origin, reaching about 42 units either way with y pointing down, so
 * one drawing serves both sizes through a scale. renderStripCell and renderCardTile paint a
 * background, then call drawSymbolWithShadow, which draws the symbol once through drawSymbol and
 * uses the result for both shadow and picture. Shapes within a symbol go from back to front. A
 * plain cairo fill or stroke clears the path, so a shape needing both has its path kept or built
 * again.
 */
#include "symbol_art.h"

#include <cmath>

#include "art_text.h"
#include "art_util.h"

namespace {

// Fills the current path with a radial gradient lit from the upper left.
void fillShaded(cairo_t* cr, double cx, double cy, double radius, uint32_t light, uint32_t mid, uint32_t dark) {
  // The light's centre sits 0.35 of the radius left and 0.4 up, so for radius 40 the bright spot
  // is 14 left and 16 above. The final true keeps the path, which callers go on to stroke with
  // outline.
  fillGradient(cr, cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.05, cx, cy, radius * 1.1),
               {{0.0, light}, {0.45, mid}, {1.0, dark}}, true);
}

void outline(cairo_t* cr, uint32_t c, double width) {
  setRgb(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void highlight(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The path keeps its shape through the restore, which only undoes the scale. The colour is set
  // afterwards because restore would also bring back the old source.
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

void drawSeven(cairo_t* cr) {
  auto path = [cr] {
    cairo_move_to(cr, -30, -36);
    cairo_line_to(cr, 30, -36);
    cairo_line_to(cr, 30, -25);
    cairo_curve_to(cr, 14, -8, 6, 12, 4, 38);
    cairo_line_to(cr, -14, 38);
    cairo_curve_to(cr, -12, 14, -2, -6, 12, -22);
    cairo_line_to(cr, -22, -22);
    cairo_line_to(cr, -22, -16);
    cairo_line_to(cr, -30, -16);
    cairo_close_path(cr);
  };
  path();
  // The 9-wide gold stroke goes under the red fill, which hides its inner half and leaves a rim of
  // 4.5 units, partly covered by the dark edge line.
  outline(cr, 0xF2C230, 9);
  path();
  fillGradient(cr, cairo_pattern_create_linear(0, -36, 0, 38), {{0.0, 0xFF6A50}, {0.5, 0xE01818}, {1.0, 0x8A0000}}, true);
  outline(cr, 0x4A0000, 2.5);
  cairo_move_to(cr, -26, -32);
  cairo_line_to(cr, 24, -32);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void drawBell(cairo_t* cr) {
  cairo_arc(cr, 0, -35, 6, 0, 2 * kPi);
  fillShaded(cr, 0, -35, 6, 0xFFF4B0, 0xE8A810, 0x8A5A00);
  outline(cr, 0x5A3A00, 2);
  cairo_move_to(cr, 0, -31);
  cairo_curve_to(cr, -17, -31, -21, -17, -22, -2);
  cairo_curve_to(cr, -23, 12, -29, 19, -36, 24);
  cairo_line_to(cr, 36, 24);
  cairo_curve_to(cr, 29, 19, 23, 12, 22, -2);
  cairo_curve_to(cr, 21, -17, 17, -31, 0, -31);
  cairo_close_path(cr);
  fillShaded(cr, 0, -4, 36, 0xFFF6C0, 0xF0B020, 0x8A5400);
  outline(cr, 0x5A3A00, 2.5);
  cairo_arc(cr, 0, 31, 7, 0, 2 * kPi);
  fillShaded(cr, 0, 31, 7, 0xFFE080, 0xC88A10, 0x6A4000);
  outline(cr, 0x5A3A00, 2);
  // The rim spans y 22 to 30 and comes after the body and clapper, so it hides the body's lower
  // edge at 24 and the top of the clapper.
  cairo_rectangle(cr, -38, 22, 76, 8);
  fillShaded(cr, 0, 26, 38, 0xFFE890, 0xD89A18, 0x7A4C00);
  outline(cr, 0x5A3A00, 2);
  // A red ribbon around the shoulder.
  cairo_move_to(cr, -21, -8);
  cairo_curve_to(cr, -8, -4, 8, -4, 21, -8);
  cairo_line_to(cr, 22, -1);
  cairo_curve_to(cr, 8, 3, -8, 3, -22, -1);
  cairo_close_path(cr);
  setRgb(cr, 0xC81020);
  cairo_fill(cr);
  highlight(cr, -11, -16, 4, 9, 0.6);
}

void drawBar(cairo_t* cr) {
  roundedRect(cr, -40, -21, 80, 42, 7);
  setRgb(cr, 0xF2C230);
  cairo_fill(cr);
  // Inset 4 units on each side, which leaves the gold plate visible as a border.
  roundedRect(cr, -36, -17, 72, 34, 5);
  fillGradient(cr, cairo_pattern_create_linear(0, -17, 0, 17), {{0.0, 0x4A4A4A}, {0.45, 0x181818}, {1.0, 0x000000}});
  useArtFont(cr, ArtFont::SansBold, 27);
  textPathCentred(cr, "BAR", 0, 10);
  fillGradient(cr, cairo_pattern_create_linear(0, -10, 0, 10), {{0.0, 0xFFF4B0}, {0.5, 0xF2C230}, {1.0, 0xB07800}});
}

void drawDiamond(cairo_t* cr) {
  const double crown[][2] = {{-20, -24}, {20, -24}, {38, -8}, {-38, -8}};
  const double pav[][2] = {{-38, -8}, {38, -8}, {0, 38}};
  auto poly = [cr](const double (*pts)[2], int n) {
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (int i = 1; i < n; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
    cairo_close_path(cr);
  };
  poly(crown, 4);
  setRgb(cr, 0xA8ECFF);
  cairo_fill(cr);
  poly(pav, 3);
  setRgb(cr, 0x30B8F0);
  cairo_fill(cr);
  // Facets: alternating light and dark triangles.
  const double facets[][3][2] = {
      {{-20, -24}, {-38, -8}, {-10, -8}}, {{20, -24}, {38, -8}, {10, -8}}, {{-20, -24}, {20, -24}, {0, -8}},
      {{-38, -8}, {-10, -8}, {0, 38}},    {{38, -8}, {10, -8}, {0, 38}},
  };
  // Three crown facets, then two at the sides of the lower part. The gaps between them show the
  // base colours, such as the middle triangle from (-10, -8) and (10, -8) down to (0, 38).
  const uint32_t shades[] = {0xD8F8FF, 0x78D4F8, 0xF0FCFF, 0x1A8ACC, 0x0E6AA8};
  for (int i = 0; i < 5; ++i) {
    poly(facets[i], 3);
    setRgb(cr, shades[i]);
    cairo_fill(cr);
  }
  poly(crown, 4);
  outline(cr, 0x0A3A70, 2);
  poly(pav, 3);
  outline(cr, 0x0A3A70, 2.5);
  cairo_move_to(cr, -10, -8);
  cairo_line_to(cr, 0, 38);
  cairo_line_to(cr, 10, -8);
  outline(cr, 0x0A4A80, 1.2);
  highlight(cr, -14, -17, 5, 2.5, 0.9);
}

void starPath(cairo_t* cr, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    double a = -kPi / 2 + i * kPi / 5;
    if (i == 0)
      cairo_move_to(cr, r * std::cos(a), r * std::sin(a) + 3);
    else
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a) + 3);
  }
  cairo_close_path(cr);
}

void drawStar(cairo_t* cr) {
  starPath(cr, 42, 18);
  outline(cr, 0xC02010, 6);
  starPath(cr, 42, 18);
  fillShaded(cr, 0, 3, 40, 0xFFFCD0, 0xFFD820, 0xE08800);
  outline(cr, 0x902000, 1.5);
  starPath(cr, 22, 9.5);
  cairo_set_source_rgba(cr, 1, 1, 0.85, 0.55);
  cairo_fill(cr);
}

void drawMelon(cairo_t* cr) {
  const double cy = -7;
  // With y pointing down, the arc from 0 to pi runs through the lower half, and closing it makes
  // the flat cut at cy. The radii 42, 37 and 33 leave rind bands 5 and 4 units wide.
  cairo_arc(cr, 0, cy, 42, 0, kPi);
  cairo_close_path(cr);
  setRgb(cr, 0x1E6A20);
  cairo_fill_preserve(cr);
  outline(cr, 0x0C3A0E, 2);
  cairo_arc(cr, 0, cy, 37, 0, kPi);
  cairo_close_path(cr);
  setRgb(cr, 0x9AD860);
  cairo_fill(cr);
  cairo_arc(cr, 0, cy, 33, 0, kPi);
  cairo_close_path(cr);
  fillVertical(cr, cy, cy + 33, 0xFF5A5A, 0xD81830);
  const double seeds[][2] = {{-18, 0}, {-6, 6}, {7, 3}, {19, -1}, {-10, 15}, {4, 17}, {0, -4}, {13, 11}};
  for (const auto& s : seeds) {
    cairo_save(cr);
    cairo_translate(cr, s[0], cy + 8 + s[1]);
    cairo_scale(cr, 2.0, 3.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setRgb(cr, 0x1A1008);
    cairo_fill(cr);
  }
  cairo_move_to(cr, -33, cy + 1);
  cairo_line_to(cr, 33, cy + 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void drawGrapes(cairo_t* cr) {
  // Stem and leaf first, the berries overlap them.
  cairo_move_to(cr, 0, -18);
  cairo_curve_to(cr, 0, -28, 4, -34, 10, -38);
  outline(cr, 0x5A3A10, 4);
  cairo_move_to(cr, 2, -26);
  cairo_curve_to(cr, 14, -40, 30, -36, 36, -26);
  cairo_curve_to(cr, 26, -18, 12, -18, 2, -26);
  setRgb(cr, 0x3AA030);
  cairo_fill_preserve(cr);
  outline(cr, 0x185A14, 1.5);
  // Rows of four, three, two and one, drawn top down. They are 14 apart while a berry is 18
  // across, so each row overlaps the one above.
  const double berries[][2] = {{-22, -14}, {-7, -14}, {8, -14}, {23, -14}, {-15, 0}, {0, 0},
                               {15, 0},    {-8, 14},  {8, 14},  {0, 28}};
  for (const auto& b : berries) {
    cairo_arc(cr, b[0], b[1], 9, 0, 2 * kPi);
    fillShaded(cr, b[0], b[1], 9, 0xC890F0, 0x6A2C9A, 0x2A0A48);
    outline(cr, 0x1E0636, 1.5);
    highlight(cr, b[0] - 3, b[1] - 3.5, 2.2, 1.6, 0.75);
  }
}

void drawOrange(cairo_t* cr) {
  cairo_arc(cr, 0, 5, 34, 0, 2 * kPi);
  fillShaded(cr, 0, 5, 34, 0xFFD080, 0xF58A10, 0xA84800);
  outline(cr, 0x6A2A00, 2.5);
  const double dimples[][2] = {{-12, -6}, {6, -12}, {16, 4}, {-18, 12}, {2, 10}, {12, 20}, {-6, 24}, {20, -6}};
  for (const auto& d : dimples) {
    cairo_arc(cr, d[0], d[1], 1.2, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.55, 0.22, 0, 0.45);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 0, -28);
  cairo_line_to(cr, -2, -36);
  outline(cr, 0x5A3A10, 3.5);
  cairo_move_to(cr, -1, -32);
  cairo_curve_to(cr, 8, -44, 26, -42, 32, -34);
  cairo_curve_to(cr, 22, -26, 8, -26, -1, -32);
  setRgb(cr, 0x3AA030);
  cairo_fill_preserve(cr);
  outline(cr, 0x185A14, 1.5);
  highlight(cr, -13, -9, 7, 4.5, 0.5);
}

void drawLemon(cairo_t* cr) {
  cairo_save(cr);
  cairo_rotate(cr, -0.35);
  cairo_move_to(cr, -42, 0);
  cairo_curve_to(cr, -38, -4, -34, -26, 0, -26);
  cairo_curve_to(cr, 34, -26, 38, -4, 42, 0);
  cairo_curve_to(cr, 38, 4, 34, 26, 0, 26);
  cairo_curve_to(cr, -34, 26, -38, 4, -42, 0);
  cairo_close_path(cr);
  // The rotation ends before the fill: the outline is already fixed, and a gradient laid in the
  // tilted space would turn its light away from the upper left.
  cairo_restore(cr);
  fillShaded(cr, 0, 0, 38, 0xFFFCC8, 0xF8E040, 0xB89800);
  outline(cr, 0x7A6200, 2.5);
  highlight(cr, -10, -8, 9, 4, 0.55);
  const double dots[][2] = {{8, -2}, {-4, 8}, {16, 8}, {-16, 2}};
  for (const auto& d : dots) {
    cairo_arc(cr, d[0], d[1], 1.1, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.55, 0.45, 0, 0.4);
    cairo_fill(cr);
  }
}

void drawCherry(cairo_t* cr) {
  cairo_move_to(cr, -16, 14);
  cairo_curve_to(cr, -14, -6, -4, -22, 8, -32);
  outline(cr, 0x2E7A20, 3.5);
  cairo_move_to(cr, 18, 10);
  cairo_curve_to(cr, 16, -8, 12, -22, 8, -32);
  outline(cr, 0x2E7A20, 3.5);
  cairo_move_to(cr, 8, -32);
  cairo_curve_to(cr, 14, -44, 32, -44, 38, -34);
  cairo_curve_to(cr, 28, -24, 14, -26, 8, -32);
  setRgb(cr, 0x3AA030);
  cairo_fill_preserve(cr);
  outline(cr, 0x185A14, 1.5);
  // Drawn last so the fruit covers the stem ends, which lie inside the circles: (-16, 14) is about
  // 8 from the centre (-17, 22).
  const double fruit[][2] = {{-17, 22}, {18, 18}};
  for (const auto& f : fruit) {
    cairo_arc(cr, f[0], f[1], 16, 0, 2 * kPi);
    fillShaded(cr, f[0], f[1], 16, 0xFF8090, 0xC8102E, 0x5A0010);
    outline(cr, 0x3A0008, 2);
    highlight(cr, f[0] - 6, f[1] - 6, 4, 2.5, 0.8);
  }
}
}  // namespace

void drawSymbol(cairo_t* cr, SymbolKind kind) {
  // Symbols change line width, font and source freely; the save and restore keep that from
  // reaching the caller.
  cairo_save(cr);
  switch (kind) {
    case SymbolKind::Blank: break;
    case SymbolKind::Seven: drawSeven(cr); break;
    case SymbolKind::Bell: drawBell(cr); break;
    case SymbolKind::Bar: drawBar(cr); break;
    case SymbolKind::Diamond: drawDiamond(cr); break;
    case SymbolKind::Star: drawStar(cr); break;
    case SymbolKind::Melon: drawMelon(cr); break;
    case SymbolKind::Grapes: drawGrapes(cr); break;
    case SymbolKind::Orange: drawOrange(cr); break;
    case SymbolKind::Lemon: drawLemon(cr); break;
    case SymbolKind::Cherry: drawCherry(cr); break;
  }
  cairo_restore(cr);
}

void drawSymbolWithShadow(cairo_t* cr, SymbolKind kind, double cx, double cy, double scale, double shadow) {
  // The group gathers the overlapping shapes into one picture, so the shadow follows the symbol's
  // whole outline and does not darken where its parts overlap.
  cairo_push_group(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  drawSymbol(cr, kind);
  // Popping also restores the state saved by the push, so the shift below is in the caller's
  // units, not scaled ones. The returned pattern is owned here and must be destroyed at the end.
  cairo_pattern_t* art = cairo_pop_group(cr);
  cairo_save(cr);
  cairo_translate(cr, shadow, shadow * 1.3);
  cairo_set_source_rgba(cr, 0.15, 0.1, 0.05, 0.35);
  // Only the alpha of art counts here, stamping its shape in brown at 35 percent. With shadow 2.0
  // it lies 2 right and 2.6 down.
  cairo_mask(cr, art);
  cairo_restore(cr);
  cairo_set_source(cr, art);
  cairo_paint(cr);
  cairo_pattern_destroy(art);
}

Raster renderStripCell(SymbolKind kind) {
  const int n = kStripCellSize;
  ArtCanvas canvas = makeArtCanvas(n, n);
  cairo_t* cr = canvas.cr;
  // Ivory reel face, darker towards the sides like a drum.
  cairo_rectangle(cr, 0, 0, n, n);
  fillGradient(cr, cairo_pattern_create_linear(0, 0, n, 0),
               {{0.0, 0xB8AE98}, {0.18, 0xEAE2CE}, {0.5, 0xFBF7EC}, {0.82, 0xEAE2CE}, {1.0, 0xB8AE98}});
  // At 0.84 a reach of 42 units becomes about 35 pixels, which fits the half cell of 42.5.
  drawSymbolWithShadow(cr, kind, n / 2.0, n / 2.0, 0.84, 2.0);
  return finishArtCanvas(canvas);
}

Raster renderCardTile(SymbolKind kind) {
  const int w = kCardTileWidth, h = kCardTileHeight;
  ArtCanvas canvas = makeArtCanvas(w, h);
  cairo_t* cr = canvas.cr;
  setRgb(cr, 0xC89A28);
  cairo_paint(cr);
  // One pixel of the gold painted below stays as a border.
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  fillGradient(cr, cairo_pattern_create_linear(0, 0, w, 0), {{0.0, 0xD8D0BA}, {0.5, 0xFBF7EC}, {1.0, 0xD8D0BA}});
  drawSymbolWithShadow(cr, kind, w / 2.0, h / 2.0, 0.27, 0.8);
  return finishArtCanvas(canvas);
}
