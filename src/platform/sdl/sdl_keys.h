// Keyboard numbering: USB HID keyboard usages (what SDL scancodes are) to PC
// scancode set 1, the numbers the game tests keys by. Internal to the
// platform layer.
#pragma once

#include <cstdint>

// Set 1 number for a USB keyboard usage; 0 for keys the game cannot see.
int32_t pcScancodeForUsbKey(int32_t usage);
