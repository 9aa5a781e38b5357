// Keyboard numbering for the browser: DOM KeyboardEvent.code names (the
// physical key, whatever the layout) to PC scancode set 1, the numbers the
// game tests keys by. Internal to the platform layer.
#pragma once

#include <cstdint>

// Set 1 number for a DOM key code; 0 for keys the game cannot see.
int32_t pcScancodeForDomCode(const char* code);
