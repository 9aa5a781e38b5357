// Which picture stands for which stop letter, and what each one pays.
// The reel strip, the pay-table card and their tests all read this table.
#pragma once

#include <cstdint>
#include <string>

enum class SymbolKind { Blank, Seven, Bell, Bar, Diamond, Star, Melon, Grapes, Orange, Lemon, Cherry };

struct SymbolEntry {
  char letter;        // stop letter; '@' (code 64) is the blank stop
  SymbolKind kind;
  const char* name;
  uint32_t mainColour;  // 0xRRGGBB, the colour that fills most of the picture
  int32_t multiplier;   // three in a row pays bet x multiplier, four 2x, five 3x; 0 for fixed prizes
  int32_t fixedThree;   // fixed prizes, independent of the bet
  int32_t fixedFour;
  int32_t fixedFive;    // -1: the progressive jackpot
};

// In pay-table order: most valuable first, the blank last.
constexpr SymbolEntry kSymbols[] = {
    {'D', SymbolKind::Seven, "SEVEN", 0xE01818, 0, 99, 999, -1},
    {'B', SymbolKind::Bell, "BELL", 0xF0B020, 0, 31, 314, 3141},
    {'J', SymbolKind::Bar, "BAR", 0x181818, 0, 27, 271, 2718},
    {'A', SymbolKind::Diamond, "DIAMOND", 0x30B8F0, 9, 0, 0, 0},
    {'I', SymbolKind::Star, "STAR", 0xFFD820, 7, 0, 0, 0},
    {'F', SymbolKind::Melon, "MELON", 0x2E9A30, 6, 0, 0, 0},
    {'E', SymbolKind::Grapes, "GRAPES", 0x6A2C9A, 5, 0, 0, 0},
    {'C', SymbolKind::Orange, "ORANGE", 0xF58A10, 3, 0, 0, 0},
    {'H', SymbolKind::Lemon, "LEMON", 0xF8EC50, 2, 0, 0, 0},
    {'G', SymbolKind::Cherry, "CHERRY", 0xC8102E, 1, 0, 0, 0},
    {'@', SymbolKind::Blank, "BLANK", 0xF4EEDC, 0, 0, 0, 0},
};
constexpr int kSymbolCount = sizeof(kSymbols) / sizeof(kSymbols[0]);

// The letter that pays the bet back when it shows anywhere on a counted reel.
constexpr char kAnyOneLetter = 'D';

// Entry of a stop letter ('@' to 'J'); the blank for anything else.
inline const SymbolEntry& symbolForLetter(char letter) {
  for (const SymbolEntry& e : kSymbols)
    if (e.letter == letter) return e;
  return kSymbols[kSymbolCount - 1];
}

// Stop index k (0..10) shows letter code 64 + k.
inline char letterOfStop(int stopIndex) { return static_cast<char>(64 + stopIndex); }

// The strip cell that carries stop k's symbol: the reel's middle row at rest.
inline int stripCellOfStop(int stopIndex) { return (stopIndex + 1) % 11; }

// What n in a row (3..5) pays at this bet; jackpot is what five jackpot
// symbols pay at that moment.
inline int32_t prizeFor(const SymbolEntry& e, int n, int32_t bet, int32_t jackpot) {
  if (e.multiplier > 0) return bet * e.multiplier * (n - 2);
  if (n == 3) return e.fixedThree;
  if (n == 4) return e.fixedFour;
  return e.fixedFive < 0 ? jackpot : e.fixedFive;
}

// The card's text for n in a row: "9xBET", "314", "JACKPOT" or "-".
inline std::string prizeText(const SymbolEntry& e, int n) {
  if (e.multiplier > 0) return std::to_string(e.multiplier * (n - 2)) + "\xC3\x97" "BET";
  int32_t v = prizeFor(e, n, 1, -1);
  if (v < 0) return "JACKPOT";
  if (v == 0) return "-";
  return std::to_string(v);
}
