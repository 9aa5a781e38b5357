// The page's keys reach the game as the same set-1 numbers the desktop gives:
// every key the game names, by the DOM code of the physical key.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/web/web_keys.h"

namespace {

struct DomCase {
  const char* code;
  int32_t scancode;
};

TEST(DomKeys, EveryKeyTheGameNamesHasItsNumber) {
  const DomCase cases[] = {
      {"Escape", Key::Escape}, {"F1", Key::F1},           {"F2", Key::F2},
      {"F3", Key::F3},         {"F4", Key::F4},           {"F12", Key::F12},
      {"F11", Key::F11},       {"Enter", Key::Enter},     {"NumpadEnter", Key::Enter},
      {"Space", Key::Space},   {"AltLeft", Key::Alt},     {"AltRight", Key::Alt},
      {"KeyM", Key::M},        {"Minus", Key::Minus},     {"Equal", Key::Equals},
      {"NumpadSubtract", Key::KeypadMinus},               {"NumpadAdd", Key::KeypadPlus},
  };
  for (const DomCase& c : cases) {
    EXPECT_EQ(pcScancodeForDomCode(c.code), c.scancode) << c.code;
  }
}

TEST(DomKeys, KeysTheGameCannotSeeAreZero) {
  for (const char* code : {"", "Fn", "LaunchMail", "f1", "KEYM", "MetaLeft"}) {
    EXPECT_EQ(pcScancodeForDomCode(code), 0) << code;
  }
  EXPECT_EQ(pcScancodeForDomCode(nullptr), 0);
}

}  // namespace
