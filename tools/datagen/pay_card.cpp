/*
 * Lays out the card that explains the prizes, the bets and the controls. Its texts are mostly
 * built from the game's own tables for symbols, prizes, buttons and key bindings, so changes there
 * show up on the card. renderPayCard paints frame, title, prize rows and then the lines of text
 * from top to bottom, and pastes the symbol tiles on the finished raster at the end.
 */
#include "pay_card.h"

#include <string>
#include <vector>

#include "art_text.h"
#include "art_util.h"
#include "machine.h"
#include "symbol_art.h"
#include "game/buttons.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "game/pay_table.h"
#include "game/symbols.h"

namespace {
// The card's text for n in a row: "9xBET", "314", "JACKPOT" or "-".
std::string prizeText(const LetterPrize& prize, int n) {
  // The prize grows with each reel past the second: a multiplier of 9 gives 9, 18 and 27 for
  // three, four and five in a row. The literal is split after the multiplication sign's UTF-8
  // bytes because B and E are hex digits and would be read as part of the escape.
  if (prize.multiplier > 0) return std::to_string(prize.multiplier * (n - 2)) + "\xC3\x97" "BET";
  // A negative result is shown as the jackpot and zero as no prize.
  int32_t v = prizeFor(prize, n, 1, -1);
  if (v < 0) return "JACKPOT";
  if (v == 0) return "-";
  return std::to_string(v);
}

std::string label(int32_t scancode) { return keyLabel(scancode); }

// What a controller's buttons do, from the bindings: "pad: A SPIN, B COIN...".
std::string padLine() {
  std::string line;
  for (const GfxPadBinding& binding : kPadBindings) {
    std::string deed;
    // Prefers the label of the machine button that shares the binding's key, such as SPIN; a key
    // without a button falls back to its own label below.
    for (const MachineButton& button : kButtons)
      if (button.key == binding.scancode) deed = button.label;
    if (deed.empty()) deed = label(binding.scancode);
    line += std::string(line.empty() ? "" : "  ") + kPadButtonNames[binding.button] + " " + deed;
  }
  return line;
}

// The card's lines on the keys, each key by the label on it.
std::vector<std::string> keyLines() {
  // Spin is left out here because the next line lists it with its three keys.
  std::string buttons;
  for (const MachineButton& button : kButtons)
    if (button.action != kActionSpin) buttons += label(button.key) + " " + button.label + "   ";
  // Each entry becomes one centred row on the card. The last two belong together, as "controller:"
  // introduces the pad line.
  return {buttons + label(kHelpKey) + " this card",
          std::string(kButtons[kSpinButton].label) + ": " + label(kSpinKey) + ", " + label(kSpinSpaceKey) + " or " +
              label(kSpinEnterKey) + "   " + label(kQuitKey) + " quits",
          label(kMuteKey) + " mute   " + label(kVolumeDownKeys[0]) + " " + label(kVolumeUpKeys[0]) + " volume   " +
              label(kFullScreenKey) + " or " + label(Key::Alt) + "+" + label(kSpinEnterKey) + " full screen",
          label(kOptionsKey) + " options   " + label(kStatisticsKey) + " statistics   controller:", padLine()};
}

// "BET 1 counts reels 1-3"; the bet that counts every reel plays for the jackpot.
std::string betText(int32_t bet) {
  const int32_t counted = countedReels(bet);
  const std::string head = "BET " + std::to_string(bet) + " counts ";
  if (counted < kReelCount) return head + "reels 1-" + std::to_string(counted);
  return head + "all " + std::to_string(counted) + ": JACKPOT!";
}

void drawBetReels(cairo_t* cr, double x, double baseline, int litReels) {
  for (int i = 0; i < kReelCount; ++i) {
    // Cells are 7 wide at steps of 9, so five of them starting at 22 end at 65, clear of the bet
    // text at 72.
    cairo_rectangle(cr, x + i * 9, baseline - 8, 7, 9);
    setRgb(cr, i < litReels ? 0x20E040 : 0x303030);
    cairo_fill(cr);
  }
}
}  // namespace

Raster renderPayCard() {
  ArtCanvas c = makeArtCanvas(kCardWidth, kCardHeight);
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, kCardWidth, kCardHeight);
  fillGold(cr, 0, kCardHeight);
  // Covers all but a 4 pixel gold border.
  cairo_rectangle(cr, 4, 4, kCardWidth - 8, kCardHeight - 8);
  fillVertical(cr, 4, kCardHeight - 4, 0x3A0008, 0x120004);
  cairo_rectangle(cr, 7.5, 7.5, kCardWidth - 15, kCardHeight - 15);
  setRgb(cr, 0xC89A28);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  useArtFont(cr, ArtFont::SansBold, 24);
  // Laid down as a path because fillGold colours the current path.
  textPathCentred(cr, "PAY TABLE", kCardWidth / 2.0, 34);
  fillGold(cr, 14, 36);
  useArtFont(cr, ArtFont::SansBold, 10);
  setRgb(cr, 0xF0E0B0);
  const char* const heads[3] = {"3 IN A ROW", "4 IN A ROW", "5 IN A ROW"};
  for (int col = 0; col < 3; ++col) textCentred(cr, heads[col], kCardColumnX[col], 54);

  for (int r = 0; r < kSymbolCount; ++r) {
    const SymbolEntry& e = kSymbols[r];
    const double top = kCardFirstRowTop + r * kCardRowStep;
    // Tints every other row, beginning with the first, to guide the eye across the columns.
    if (r % 2 == 0) {
      cairo_rectangle(cr, 9, top - 0.5, kCardWidth - 18, kCardRowStep);
      setRgb(cr, 0xFFFFFF, 0.06);
      cairo_fill(cr);
    }
    for (int n = 3; n <= 5; ++n) {
      std::string text = prizeText(prizeOf(e.letter), n);
      // Prizes that do not scale with the bet are picked out in gold, except in the blank symbol's
      // row.
      bool fixed = prizeOf(e.letter).multiplier == 0 && e.kind != SymbolKind::Blank;
      useArtFont(cr, ArtFont::SansBold, text == "JACKPOT" ? 12 : 14);
      setRgb(cr, fixed ? 0xFFD040 : 0xF4F0E8);
      // n runs from 3 to 5, so n - 3 picks the column; the baseline sits 5 pixels below the tile's
      // middle.
      textCentred(cr, text, kCardColumnX[n - 3], top + kCardTileHeight / 2.0 + 5);
    }
  }

  // From here y is a running baseline that every block moves down. An added line pushes all later
  // ones lower, and kCardHeight has to leave room for them.
  double y = kCardFirstRowTop + kSymbolCount * kCardRowStep + 13;
  useArtFont(cr, ArtFont::SansBold, 11);
  setRgb(cr, 0xF4F0E8);
  textCentred(cr, "No row? Any 7 on a counted reel pays the bet.", kCardWidth / 2.0, y);
  y += 15;
  for (int32_t bet = 1; bet <= kMaxBet; ++bet) {
    drawBetReels(cr, 22, y, countedReels(bet));
    setRgb(cr, bet == kMaxBet ? 0xFFD040 : 0xF4F0E8);
    // These rows are left-aligned, unlike the centred ones, so that the text starts level beside
    // the reel cells.
    cairo_move_to(cr, 72, y);
    cairo_show_text(cr, betText(bet).c_str());
    y += 13;
  }
  y += 3;
  setRgb(cr, 0xFFD040);
  textCentred(cr, "A reel resting on the star arms the stop:", kCardWidth / 2.0, y);
  y += 12;
  textCentred(cr, "then SPIN stops each following reel.", kCardWidth / 2.0, y);
  y += 12;
  useArtFont(cr, ArtFont::SansBold, 9);
  setRgb(cr, 0xF4F0E8);
  for (const std::string& line : keyLines()) {
    textCentred(cr, line, kCardWidth / 2.0, y);
    y += 10;
  }
  // Ends the use of cr; the tiles below repeat the prize rows' position formula to line up with
  // them.
  Raster card = finishArtCanvas(c);
  // Tiles go in after the hard-alpha pass, pixel for pixel as rendered alone.
  for (int r = 0; r < kSymbolCount; ++r)
    pasteRaster(card, renderCardTile(kSymbols[r].kind), kCardTileX, kCardFirstRowTop + r * kCardRowStep);
  return card;
}
