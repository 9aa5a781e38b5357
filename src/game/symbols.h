// The reel strip: its stops, the letter each stop reads as and the symbol
// drawn for it. The game, the data generator and the tests read it here.
#pragma once

#include <cstdint>

// Rows of one stop on the strip, and the strip's width.
constexpr int32_t kSymbolHeight = 85;
constexpr int32_t kStopCount = 11;
constexpr int32_t kStripHeight = kStopCount * kSymbolHeight;
// A reel moving up past row 0 starts again here, at the last stop.
constexpr int32_t kTopRestPosition = (kStopCount - 1) * kSymbolHeight;
// A reel coming to rest on this stop (the star) offers "Press SPIN to Stop".
constexpr int32_t kArmingStopIndex = 9;
// Stop k reads as the letter with code kStopLetterBase + k; '@' is the blank.
constexpr int32_t kStopLetterBase = 64;
constexpr char kBlankLetter = '@';

enum class SymbolKind { Blank, Seven, Bell, Bar, Diamond, Star, Melon, Grapes, Orange, Lemon, Cherry };

struct SymbolEntry {
  char letter;
  SymbolKind kind;
  const char* name;
};

// In pay-table order: most valuable first, the blank last.
constexpr SymbolEntry kSymbols[] = {
    {'D', SymbolKind::Seven, "SEVEN"},     {'B', SymbolKind::Bell, "BELL"},       {'J', SymbolKind::Bar, "BAR"},
    {'A', SymbolKind::Diamond, "DIAMOND"}, {'I', SymbolKind::Star, "STAR"},       {'F', SymbolKind::Melon, "MELON"},
    {'E', SymbolKind::Grapes, "GRAPES"},   {'C', SymbolKind::Orange, "ORANGE"},   {'H', SymbolKind::Lemon, "LEMON"},
    {'G', SymbolKind::Cherry, "CHERRY"},   {kBlankLetter, SymbolKind::Blank, "BLANK"},
};
constexpr int32_t kSymbolCount = sizeof(kSymbols) / sizeof(kSymbols[0]);

// Entry of a stop letter ('@' to 'J'); the blank for anything else.
constexpr const SymbolEntry& symbolForLetter(char letter) {
  for (const SymbolEntry& entry : kSymbols)
    if (entry.letter == letter) return entry;
  return kSymbols[kSymbolCount - 1];
}

// The letter stop k (0 to 10) reads as.
constexpr char letterOfStop(int32_t stopIndex) { return static_cast<char>(kStopLetterBase + stopIndex); }

// The reel position that rests with this letter under the centre band.
constexpr int32_t restingPosition(char letter) { return (letter - kStopLetterBase) * kSymbolHeight; }

// The strip cell that carries stop k's symbol: the reel's middle row at rest.
constexpr int32_t stripCellOfStop(int32_t stopIndex) { return (stopIndex + 1) % kStopCount; }
