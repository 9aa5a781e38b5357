// The game's Mersenne Twister, seeded by the linear recurrence word i =
// word i-1 * 1664525 + 1013904223. Internal to the platform layer.
#pragma once

#include <cstdint>

struct Mt19937 {
  static constexpr int kWords = 624;
  uint32_t word[kWords];
  int next = kWords;
};

void mtSeed(Mt19937& mt, uint32_t seed);
uint32_t mtNext(Mt19937& mt);
// A draw in [0, 1): the next word over 2^32.
double mtNext01(Mt19937& mt);
