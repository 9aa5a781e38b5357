// One table says which symbol is which stop letter and what it pays; the
// reel strip, the pay-table card and the game's pay rules must all agree.
#include <gtest/gtest.h>

#include <set>

#include "data_paths.h"
#include "game/game_state.h"
#include "game/payout.h"
#include "pay_card.h"
#include "raster.h"
#include "symbol_art.h"
#include "game/pay_table.h"
#include "game/symbols.h"

using datatest::dataPath;

namespace {

constexpr int kStops = kStopCount;
constexpr int kCell = kSymbolHeight;

// The 85 rows a resting reel shows across the centre band: the middle third
// of its 241-row window, which wraps past the strip's end.
Raster middleOfWindow(const Raster& strip, int stopIndex) {
  Raster out = makeRaster(kCell, kCell, 0);
  const int top = stopIndex * kCell;
  for (int row = 0; row < kCell; ++row) {
    int stripRow = (top + kCell + row) % strip.height;
    for (int x = 0; x < kCell; ++x) out.pixels[static_cast<size_t>(row) * kCell + x] = pixelAt(strip, x, stripRow);
  }
  return out;
}

TEST(SymbolTable, GivesEachStopLetterItsOwnSymbolAndTheBlankToCode64) {
  std::set<SymbolKind> kinds;
  for (int k = 1; k <= 10; ++k) {
    const SymbolEntry& e = symbolForLetter(letterOfStop(k));
    EXPECT_EQ(e.letter, 'A' + k - 1);
    EXPECT_NE(e.kind, SymbolKind::Blank);
    kinds.insert(e.kind);
  }
  EXPECT_EQ(kinds.size(), 10u);
  EXPECT_EQ(symbolForLetter(letterOfStop(0)).kind, SymbolKind::Blank);
  EXPECT_EQ(kSymbolCount, kStops);
}

TEST(SymbolTable, ListsSymbolsMostValuableFirst) {
  // Ranked by what three in a row pay on a one-coin bet.
  for (int r = 1; r < kSymbolCount; ++r)
    EXPECT_GT(prizeFor(prizeOf(kSymbols[r - 1].letter), 3, 1, 1000), prizeFor(prizeOf(kSymbols[r].letter), 3, 1, 1000)) << kSymbols[r].name;
}

TEST(ReelStrip, ResultRowOfEveryStopShowsThatLettersSymbol) {
  Raster strip = readBmp(dataPath("images/slotroll.bmp"));
  ASSERT_EQ(strip.height, kStops * kCell);
  for (int k = 0; k < kStops; ++k) {
    const SymbolEntry& e = symbolForLetter(letterOfStop(k));
    EXPECT_EQ(middleOfWindow(strip, k).pixels, renderStripCell(e.kind).pixels)
        << "stop " << k << " should read as " << e.name;
  }
}

TEST(ReelStrip, CellsAreDistinctPictures) {
  Raster strip = readBmp(dataPath("images/slotroll.bmp"));
  ASSERT_EQ(strip.height, kStops * kCell);
  std::set<std::vector<uint32_t>> cells;
  for (int c = 0; c < kStops; ++c) cells.insert(cropRaster(strip, 0, c * kCell, kCell, kCell).pixels);
  EXPECT_EQ(cells.size(), static_cast<size_t>(kStops));
}

TEST(PayCard, RowsShowTheTablesSymbolsInTheTablesOrder) {
  Raster card = readBmp(dataPath("images/payouts.bmp"));
  ASSERT_EQ(card.width, kCardWidth);
  ASSERT_EQ(card.height, kCardHeight);
  for (int r = 0; r < kSymbolCount; ++r) {
    Raster tile = cropRaster(card, kCardTileX, kCardFirstRowTop + r * kCardRowStep, kCardTileWidth, kCardTileHeight);
    EXPECT_EQ(tile.pixels, renderCardTile(kSymbols[r].kind).pixels) << "row " << r << " should be " << kSymbols[r].name;
  }
}

// The game's own pay rules against the table's prizes.
class PrizeAgreement : public testing::Test {
 protected:
  int32_t pay(const std::string& letters, int32_t bet) {
    for (int i = 0; i < kReelCount; ++i) state.reelPos[i] = restingPosition(letters[i]);
    state.bet = bet;
    return evaluatePayout(state);
  }
  GameState state;
};

TEST_F(PrizeAgreement, RunsPayWhatTheCardSays) {
  for (const SymbolEntry& e : kSymbols) {
    for (int n = 3; n <= 5; ++n) {
      // n in a row from reel 0, blanks after: no other run, no lone D.
      std::string letters = std::string(n, e.letter) + std::string(kReelCount - n, '@');
      for (int32_t bet = n - 2; bet <= 3; ++bet) {
        state.jackpot = 4321;
        EXPECT_EQ(pay(letters, bet), prizeFor(prizeOf(e.letter), n, bet, 4321)) << letters << " bet " << bet;
      }
    }
  }
}

TEST_F(PrizeAgreement, TheAnyOneLetterPaysTheBetWithoutARun) {
  for (int32_t bet = 1; bet <= 3; ++bet) {
    EXPECT_EQ(pay(std::string(1, kAnyOneLetter) + "@A@@", bet), bet);
    EXPECT_EQ(pay("@A@B@", bet), 0) << "no run, no " << kAnyOneLetter;
  }
}

}  // namespace
