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
constexpr int32_t O = 24;
constexpr int32_t S = 31;
constexpr int32_t Digit1 = 2;  // up to Digit9 = 10
}  // namespace Key

// Game controller buttons, in the layout every controller is mapped to (the
// bottom face button is A).
namespace PadButton {
constexpr int32_t A = 0;
constexpr int32_t B = 1;
constexpr int32_t X = 2;
constexpr int32_t Y = 3;
constexpr int32_t Back = 4;
constexpr int32_t Guide = 5;
constexpr int32_t Start = 6;
constexpr int32_t LeftShoulder = 9;
constexpr int32_t RightShoulder = 10;
constexpr int32_t Count = 21;
}  // namespace PadButton
// As printed on a controller, by PadButton number.
constexpr const char* kPadButtonNames[PadButton::Count] = {"A",  "B",  "X",    "Y",     "Back",  "Guide", "Start",
                                                           "LS", "RS", "LB",   "RB",    "Up",    "Down",  "Left",
                                                           "Right", "Misc", "P1", "P2", "P3", "P4", "Touch"};

struct NamedKey {
  const char* name;   // the X server's name, as xdotool takes it
  const char* label;  // as printed on the key, for the player's help
  int32_t scancode;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", "Esc", Key::Escape},     {"F1", "F1", Key::F1},       {"F2", "F2", Key::F2},
    {"F3", "F3", Key::F3},              {"F4", "F4", Key::F4},       {"F12", "F12", Key::F12},
    {"Return", "Enter", Key::Enter},    {"space", "Space", Key::Space}, {"Alt_L", "Alt", Key::Alt},
    {"m", "M", Key::M},                 {"minus", "-", Key::Minus},  {"equal", "+", Key::Equals},
    {"KP_Subtract", "-", Key::KeypadMinus}, {"KP_Add", "+", Key::KeypadPlus}, {"F11", "F11", Key::F11},
    {"o", "O", Key::O},                 {"s", "S", Key::S},          {"1", "1", Key::Digit1},
    {"2", "2", Key::Digit1 + 1},        {"3", "3", Key::Digit1 + 2}, {"4", "4", Key::Digit1 + 3},
    {"5", "5", Key::Digit1 + 4},        {"6", "6", Key::Digit1 + 5}, {"7", "7", Key::Digit1 + 6},
    {"8", "8", Key::Digit1 + 7},
};

// The named key of a scancode; nullptr for any other.
constexpr const NamedKey* namedKey(int32_t scancode) {
  for (const NamedKey& key : kNamedKeys)
    if (key.scancode == scancode) return &key;
  return nullptr;
}

// Name of a named key's scancode; "" for any other.
constexpr const char* keyName(int32_t scancode) { return namedKey(scancode) ? namedKey(scancode)->name : ""; }

// Label of a named key's scancode; "" for any other.
constexpr const char* keyLabel(int32_t scancode) { return namedKey(scancode) ? namedKey(scancode)->label : ""; }
