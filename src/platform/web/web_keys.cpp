/*
 * Turns the browser's name for a physical key into the number the game tests, by walking a
 * constant table from the top. webKey calls the lookup for each key event of the page, queues the
 * number it gets and drops the event when the answer is 0. No state is kept between calls, so the
 * lookup needs no lock on the browser's main thread while the game runs on its own.
 */
#include "platform/web/web_keys.h"

#include <cstring>

namespace {

struct DomKey {
  const char* code;
  // From 1 to 88 in this table. Two names may share a number, as Enter and NumpadEnter share 28,
  // and the game then can't tell them apart. No entry may use 0, which the lookup returns for a
  // miss.
  int32_t scancode;
};

// Main block, function keys, keypad and cursor keys; extended keys map to
// their low byte, the same numbers as the keypad keys they double.
constexpr DomKey kKeys[] = {
    {"Escape", 1},        {"Digit1", 2},        {"Digit2", 3},         {"Digit3", 4},
    {"Digit4", 5},        {"Digit5", 6},        {"Digit6", 7},         {"Digit7", 8},
    {"Digit8", 9},        {"Digit9", 10},       {"Digit0", 11},        {"Minus", 12},
    {"Equal", 13},        {"Backspace", 14},    {"Tab", 15},           {"KeyQ", 16},
    {"KeyW", 17},         {"KeyE", 18},         {"KeyR", 19},          {"KeyT", 20},
    {"KeyY", 21},         {"KeyU", 22},         {"KeyI", 23},          {"KeyO", 24},
    {"KeyP", 25},         {"BracketLeft", 26},  {"BracketRight", 27},  {"Enter", 28},
    {"NumpadEnter", 28},  {"ControlLeft", 29},  {"ControlRight", 29},  {"KeyA", 30},
    {"KeyS", 31},         {"KeyD", 32},         {"KeyF", 33},          {"KeyG", 34},
    {"KeyH", 35},         {"KeyJ", 36},         {"KeyK", 37},          {"KeyL", 38},
    {"Semicolon", 39},    {"Quote", 40},        {"Backquote", 41},     {"ShiftLeft", 42},
    {"Backslash", 43},    {"KeyZ", 44},         {"KeyX", 45},          {"KeyC", 46},
    {"KeyV", 47},         {"KeyB", 48},         {"KeyN", 49},          {"KeyM", 50},
    {"Comma", 51},        {"Period", 52},       {"Slash", 53},         {"NumpadDivide", 53},
    {"ShiftRight", 54},   {"NumpadMultiply", 55}, {"AltLeft", 56},     {"AltRight", 56},
    {"Space", 57},        {"CapsLock", 58},     {"F1", 59},            {"F2", 60},
    {"F3", 61},           {"F4", 62},           {"F5", 63},            {"F6", 64},
    {"F7", 65},           {"F8", 66},           {"F9", 67},            {"F10", 68},
    {"NumLock", 69},      {"ScrollLock", 70},   {"Numpad7", 71},       {"Home", 71},
    {"Numpad8", 72},      {"ArrowUp", 72},      {"Numpad9", 73},       {"PageUp", 73},
    {"NumpadSubtract", 74}, {"Numpad4", 75},    {"ArrowLeft", 75},     {"Numpad5", 76},
    {"Numpad6", 77},      {"ArrowRight", 77},   {"NumpadAdd", 78},     {"Numpad1", 79},
    {"End", 79},          {"Numpad2", 80},      {"ArrowDown", 80},     {"Numpad3", 81},
    {"PageDown", 81},     {"Numpad0", 82},      {"Insert", 82},        {"NumpadDecimal", 83},
    {"Delete", 83},       {"IntlBackslash", 86}, {"F11", 87},          {"F12", 88},
};

}  // namespace

int32_t pcScancodeForDomCode(const char* code) {
  if (code == nullptr) return 0;
  for (const DomKey& key : kKeys) {
    // The whole name must match, case included: "KeyA" gives 30, while "keya" and "Key" run
    // through the table and give 0. No name appears twice, so the order of the entries doesn't
    // affect the result.
    if (std::strcmp(key.code, code) == 0) return key.scancode;
  }
  return 0;
}
