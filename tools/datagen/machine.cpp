/*
 * Paints the whole cabinet back to front on a canvas the size of the screen, so its coordinates
 * are also screen coordinates. Each draw function covers part of what came before, which makes
 * their order in renderMachine part of the picture. Places shared with the game come from the
 * layout constants, while much of the trim is placed by plain numbers that have to be moved by
 * hand when the layout changes. The unlit sign and the HUD opening are handled last, on the
 * finished raster.
 */
#include "machine.h"

#include <cmath>

#include "art_text.h"
#include "art_util.h"
#include "game/buttons.h"
#include "game/machine_layout.h"
#include "sign.h"

namespace {
// Each button's cap, in the button table's order: gradient top and bottom, label.
struct CapColours {
  uint32_t top, bottom, text;
};
// Indexed together with kButtons. A new button needs a row here, since a missing one would be
// filled with zeros and come out black.
const CapColours kCapColours[kButtonCount] = {
    {0xFFF070, 0xC89000, 0x3A2800},
    {0x80C8FF, 0x1050C0, 0xFFFFFF},
    {0xFFC070, 0xC05000, 0x3A1400},
    {0x90FF90, 0x108030, 0xFFFFFF},
};

void cabinetPath(cairo_t* cr) {
  // The three shapes overlap and run in the same direction, so cairo's default winding rule fills
  // them as one outline without holes.
  roundedRect(cr, 150, 2, 500, 100, 26);               // crown around the sign
  roundedRect(cr, 112, 84, 576, 504, 18);              // body
  roundedRect(cr, 100, 582, 600, 18, 5);               // plinth
}

void drawBody(cairo_t* cr) {
  // Red lacquer, lighter in the middle, like a curved front.
  cabinetPath(cr);
  fillGradient(cr, cairo_pattern_create_linear(112, 0, 688, 0),
               {{0.0, 0x3A0006}, {0.08, 0x8A0A14}, {0.3, 0xB81422}, {0.5, 0xCC1C2A}, {0.7, 0xB81422}, {0.92, 0x8A0A14},
                {1.0, 0x3A0006}});
  // Plinth in dark metal.
  roundedRect(cr, 100, 582, 600, 18, 5);
  // Covers the lacquer that the shared cabinet path has just put on the plinth.
  fillVertical(cr, 582, 600, 0x50545A, 0x18181C);
  // Gold trim along the edge of crown and body.
  cairo_set_line_width(cr, 3);
  // The 3 pixel line is centred 2.5 pixels inside the crown, so it covers 1 to 4 pixels in from
  // the edge and leaves a thin rim of lacquer.
  roundedRect(cr, 152.5, 4.5, 495, 95, 24);
  setRgb(cr, 0xE0A820);
  cairo_stroke(cr);
  roundedRect(cr, 114.5, 86.5, 571, 494, 16);
  setRgb(cr, 0xE0A820);
  cairo_stroke(cr);
  // Chrome side pillars.
  for (double x : {118.0, 670.0}) {
    cairo_rectangle(cr, x, 132, 12, 440);
    // The gradient runs across the pillar's 12 pixels, so it has to be built afresh for each x.
    fillGradient(cr, cairo_pattern_create_linear(x, 0, x + 12, 0), {{0.0, 0x60666E}, {0.4, 0xF0F2F4}, {1.0, 0x50565E}});
  }
}

void drawSignFrame(cairo_t* cr) {
  // The rim is 7 pixels wide on the left, right and top but 5 below, as the height grows by 12 and
  // not 14; the ticker strip's gold edge starts just beneath.
  roundedRect(cr, kSignArea.x - 7, kSignArea.y - 7, kSignArea.width + 14, kSignArea.height + 12, 6);
  fillGold(cr, kSignArea.y - 7, kSignArea.y + kSignArea.height + 5);
}

void drawTickerStrip(cairo_t* cr) {
  const PixelRect& t = kTickerStrip;
  // Three rectangles, each inside the last, leave a gold edge, a black line one pixel wide, and
  // the glass.
  cairo_rectangle(cr, t.x - 3, t.y - 2, t.width + 6, t.height + 5);
  fillGold(cr, t.y - 2, t.y + t.height + 3);
  cairo_rectangle(cr, t.x - 1, t.y - 1, t.width + 2, t.height + 2);
  setRgb(cr, 0x000000);
  cairo_fill(cr);
  cairo_rectangle(cr, t.x, t.y, t.width, t.height);
  setRgb(cr, kTickerBackground);
  cairo_fill(cr);
}

void drawReelBezel(cairo_t* cr) {
  roundedRect(cr, 130, 130, 540, 290, 12);
  fillChrome(cr, 130, 420);
  // The black opening leaves 12 pixels of chrome at each side and 8 at top and bottom.
  roundedRect(cr, 142, 138, 516, 274, 6);
  setRgb(cr, 0x000000);
  cairo_fill(cr);
  // Which bet brings each reel into play.
  const char* const tags[5] = {"BET 1", "BET 1", "BET 1", "BET 2", "BET 3"};
  useArtFont(cr, ArtFont::SansBold, 10);
  for (int i = 0; i < 5; ++i) {
    setRgb(cr, 0xE8C050);
    // Centres each tag over its reel: with a left edge of 160, a step of 100 and a width of 85,
    // the first lies at 202.5 and the last at 602.5.
    textCentred(cr, tags[i], kReelLeft + kReelStep * i + kReelWidth / 2.0, 153);
  }
  // Pay-line arrows level with the centre band.
  for (int side = 0; side < 2; ++side) {
    // The two arrows mirror each other about x = 400, each pointing inwards from the chrome to the
    // edge of the black opening.
    double tip = side == 0 ? 142 : 658;
    double back = side == 0 ? 131 : 669;
    cairo_move_to(cr, back, 280);
    cairo_line_to(cr, tip, 289.5);
    cairo_line_to(cr, back, 299);
    cairo_close_path(cr);
    // Keeps the path so that the outline below can be stroked along it.
    fillGold(cr, 280, 299, true);
    setRgb(cr, 0x4A2A00);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void drawControlDeck(cairo_t* cr) {
  roundedRect(cr, 134, 420, 532, 68, 6);
  fillVertical(cr, 420, 488, 0x3A3A40, 0x101014);
  cairo_rectangle(cr, 134, 420, 532, 2);
  fillGold(cr, 420, 422);
  cairo_rectangle(cr, 134, 486, 532, 2);
  fillGold(cr, 486, 488);
  for (int i = 0; i < kButtonCount; ++i) {
    const MachineButton& button = kButtons[i];
    const CapColours& colours = kCapColours[i];
    // Held as doubles so that the halves taken below are not cut to whole numbers.
    const double x = button.x, y = kButtonY, w = kButtonWidth, h = kButtonHeight;
    // Shadow ring, then the cap with a bevel.
    roundedRect(cr, x - 2, y - 2, w + 4, h + 4, 7);
    setRgb(cr, 0x050505);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, 5);
    fillVertical(cr, y, y + h, colours.top, colours.bottom);
    // A translucent white patch over the upper half gives the shine: a 30 pixel cap gets one 13
    // high, ending at its middle.
    roundedRect(cr, x + 3, y + 2, w - 6, h / 2.0 - 2, 4);
    setRgb(cr, 0xFFFFFF, 0.28);
    cairo_fill(cr);
    // The half-pixel inset puts the one-pixel line on pixel centres, which keeps it sharp.
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
    setRgb(cr, 0x000000, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    useArtFont(cr, ArtFont::SansBold, 11);
    setRgb(cr, colours.text);
    textCentred(cr, button.label, x + w / 2, y + h / 2 + 4);
    // Key hint and what the button does.
    useArtFont(cr, ArtFont::SansBold, 10);
    // The key hint and the text under it sit at fixed heights, below caps that end at 455 when
    // kButtonY is 425 and the height 30. Moving the buttons down means moving these too.
    roundedRect(cr, x + w / 2 - 10, 460, 20, 13, 2);
    fillVertical(cr, 460, 473, 0xE8E8EC, 0x9A9AA2);
    setRgb(cr, 0x101014);
    textCentred(cr, keyLabel(button.key), x + w / 2, 470.5);
    useArtFont(cr, ArtFont::SansBold, 8);
    setRgb(cr, 0xD8C8A0);
    textCentred(cr, button.hint, x + w / 2, 483);
  }
  // Studs between the buttons.
  for (double x : {241.0, 383.0, 524.0}) {
    // The studs lie midway between neighbouring caps: one ending at 192 and the next starting at
    // 290 give 241. They do not follow kButtonX by themselves.
    cairo_arc(cr, x, 440, 5, 0, 2 * kPi);
    // The inner circle is shifted up and left, so the highlight looks lit from that side.
    fillGradient(cr, cairo_pattern_create_radial(x - 1.5, 438.5, 0.5, x, 440, 5), {{0.0, 0xFFFFFF}, {1.0, 0x505660}});
  }
}

void drawLowerPanel(cairo_t* cr) {
  const PixelRect& h = kHudOpening;
  roundedRect(cr, h.x - 12, h.y - 12, h.width + 24, h.height + 24, 8);
  fillGold(cr, h.y - 12, h.y + h.height + 12);
  // The black area reaches 4 pixels beyond the opening and the gold 12, leaving an 8 pixel gold
  // band. Once the opening is keyed out, the black remains as a thin inner edge.
  cairo_rectangle(cr, h.x - 4, h.y - 4, h.width + 8, h.height + 8);
  setRgb(cr, 0x000000);
  cairo_fill(cr);
  // Coin slot on the left.
  roundedRect(cr, 150, 500, 60, 76, 6);
  fillChrome(cr, 500, 576);
  roundedRect(cr, 177, 510, 6, 40, 3);
  setRgb(cr, 0x000000);
  cairo_fill(cr);
  useArtFont(cr, ArtFont::SansBold, 9);
  setRgb(cr, 0x202020);
  textCentred(cr, "COINS", 180, 566);
  // Speaker grille on the right.
  roundedRect(cr, 590, 500, 60, 76, 6);
  fillChrome(cr, 500, 576);
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 5; ++col) {
      // Each hole is filled before the next is added, because a second arc on the same path would
      // be joined to the first by a line.
      cairo_arc(cr, 600 + col * 10, 510 + row * 11, 2.6, 0, 2 * kPi);
      setRgb(cr, 0x101010);
      cairo_fill(cr);
    }
}

void drawLever(cairo_t* cr) {
  // The mount starts at 686, two pixels inside the body's right edge at 688, so the body painted
  // later hides its left side.
  roundedRect(cr, 686, 262, 24, 76, 5);
  fillChrome(cr, 262, 338);
  cairo_rectangle(cr, 708, 294, 16, 12);
  fillChrome(cr, 294, 306);
  cairo_rectangle(cr, 718, 150, 9, 156);
  fillGradient(cr, cairo_pattern_create_linear(718, 0, 727, 0), {{0.0, 0x70767E}, {0.4, 0xFFFFFF}, {1.0, 0x50565E}});
  // Drawn after the rod, so the knob covers its upper end.
  cairo_arc(cr, 722.5, 140, 17, 0, 2 * kPi);
  fillGradient(cr, cairo_pattern_create_radial(716, 133, 1, 722.5, 140, 17),
               {{0.0, 0xFFB0B0}, {0.35, 0xE01818}, {1.0, 0x500008}});
}
}  // namespace

Raster renderMachine() {
  ArtCanvas c = makeArtCanvas(kScreenWidth, kScreenHeight);
  cairo_t* cr = c.cr;
  // The lever goes first so that the cabinet stands in front of it.
  drawLever(cr);
  drawBody(cr);
  drawSignFrame(cr);
  drawTickerStrip(cr);
  drawReelBezel(cr);
  drawControlDeck(cr);
  drawLowerPanel(cr);
  // This frees the context, so cr must not be used from here on; the remaining steps write to the
  // raster directly.
  Raster machine = finishArtCanvas(c);
  // The dark sign shows while the lit one blinks off.
  pasteRaster(machine, renderSign(false), kSignArea.x, kSignArea.y);
  // Comes after all painting, since anything drawn later would close the opening again.
  const PixelRect& h = kHudOpening;
  for (int y = h.y; y < h.y + h.height; ++y)
    for (int x = h.x; x < h.x + h.width; ++x) machine.pixels[static_cast<size_t>(y) * machine.width + x] = kKeyRgb;
  return machine;
}
