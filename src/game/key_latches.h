// Edge-triggered key presses: one latch per scancode.
#pragma once

#include <cstdint>

// Every caller in one game shares one table, so a press is taken once
// whichever of them polls it first.
struct KeyLatches {
  bool latched[256] = {};
};

// True exactly once per press of the key.
bool keyPressedOnce(KeyLatches& latches, int32_t scancode);
