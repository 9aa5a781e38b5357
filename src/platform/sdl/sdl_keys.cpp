/*
 * Turns a USB keyboard usage into the PC scancode the game tests, using arithmetic where both
 * numberings run in step and a table or switch elsewhere. Several keys can share one result, so
 * the mapping cannot be reversed.
 */
#include <SDL.h>

#include "platform/keys.h"
#include "platform/sdl/sdl_keys.h"

// Main block, function keys, keypad and cursor keys; extended keys map to
// their low byte, the same numbers as the keypad keys they double.
int32_t pcScancodeForUsbKey(int32_t code) {
  // USB numbers letters alphabetically but the PC set follows the keyboard's rows, hence a table
  // indexed from A: B is index 1 and gives 48. The range test keeps the index within 0 to 25.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    static const int8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    return letters[code - SDL_SCANCODE_A];
  }
  // USB places 0 after 9, as the PC set does, so one offset covers the whole row: 1 gives 2, 9
  // gives 10 and 0 gives 11.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return 2 + (code - SDL_SCANCODE_1);
  // Only F1 to F10 are consecutive in both numberings; F11 and F12 have their own cases below.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return Key::F1 + (code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN: return 28;
    case SDL_SCANCODE_KP_ENTER: return 28;
    case SDL_SCANCODE_LCTRL: return 29;
    case SDL_SCANCODE_RCTRL: return 29;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH: return 43;
    // The extra key of non-US keyboards shares 43 with backslash.
    case SDL_SCANCODE_NONUSHASH: return 43;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_KP_DIVIDE: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_LALT: return 56;
    case SDL_SCANCODE_RALT: return 56;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_CAPSLOCK: return 58;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 69;
    case SDL_SCANCODE_SCROLLLOCK: return 70;
    // From here each keypad digit except 5 is paired with the navigation key it doubles, so the
    // game cannot tell 7 from Home, both 71.
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    case SDL_SCANCODE_DELETE: return 83;
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_F11: return 87;
    case SDL_SCANCODE_F12: return Key::F12;
    // No key above maps to 0, so a caller can take it as "no such key".
    default: return 0;
  }
}

