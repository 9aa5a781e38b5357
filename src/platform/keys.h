// The keys the game and its tests name: the set-1 scancodes gfxKeyDown takes,
// with the names a keyboard and the X server give them.
#pragma once

#include <cstdint>

namespace Key {
constexpr int32_t Escape = 1;
constexpr int32_t F1 = 59;
constexpr int32_t F2 = 60;
constexpr int32_t F3 = 61;
constexpr int32_t F4 = 62;
constexpr int32_t F12 = 88;
// Player's comforts beyond the machine's own keys.
constexpr int32_t Enter = 28;  // both Enter keys
constexpr int32_t Space = 57;
constexpr int32_t Alt = 56;    // either Alt key
constexpr int32_t M = 50;
constexpr int32_t Minus = 12;
constexpr int32_t Equals = 13;  // the + key
constexpr int32_t KeypadMinus = 74;
constexpr int32_t KeypadPlus = 78;
constexpr int32_t F11 = 87;
}  // namespace Key

struct NamedKey {
  const char* name;
  int32_t scancode;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", Key::Escape}, {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F12", Key::F12},
    {"Return", Key::Enter}, {"space", Key::Space}, {"Alt_L", Key::Alt}, {"m", Key::M}, {"minus", Key::Minus},
    {"equal", Key::Equals}, {"KP_Subtract", Key::KeypadMinus}, {"KP_Add", Key::KeypadPlus}, {"F11", Key::F11},
};

// Name of a named key's scancode; "" for any other.
constexpr const char* keyName(int32_t scancode) {
  for (const NamedKey& key : kNamedKeys)
    if (key.scancode == scancode) return key.name;
  return "";
}
