// The machine's four buttons, left to right: where each sits, what a click
// leaves for the controls, the key that does the same, the words the machine
// picture prints on and under it, and the name scripts know it by. The
// controls, the key bindings, the data generator and torvel-facts read them
// here.
#pragma once

#include <cstdint>
#include <iterator>

#include "game/machine_layout.h"
#include "platform/keys.h"

// What a button click leaves in GameState::pendingAction for handleControls.
constexpr int32_t kActionInsertCoin = 2;
constexpr int32_t kActionBetOne = 3;
constexpr int32_t kActionBetMax = 4;
constexpr int32_t kActionSpin = 5;

// The buttons sit in one row and share one size; both edges belong to a button.
constexpr int32_t kButtonY = 425;
constexpr int32_t kButtonWidth = 44;
constexpr int32_t kButtonHeight = 30;

struct MachineButton {
  int32_t x;          // left edge
  int32_t action;     // what a click leaves in GameState::pendingAction
  int32_t key;        // the key that does the same
  const char* label;  // on the button
  const char* hint;   // under the key's label, what the button does
  const char* name;   // for scripts
};

// Button ids: positions in kButtons.
enum ButtonId : int32_t { kCoinButton, kBetOneButton, kBetMaxButton, kSpinButton };

constexpr MachineButton kButtons[] = {
    {148, kActionInsertCoin, Key::F1, "COIN", "INSERT COIN", "coin"},
    {290, kActionBetOne, Key::F2, "BET 1", "BET ONE", "bet_one"},
    {432, kActionBetMax, Key::F3, "MAX", "BET MAX", "bet_max"},
    {572, kActionSpin, Key::F4, "SPIN", "SPIN / STOP", "spin"},
};
constexpr int32_t kButtonCount = static_cast<int32_t>(std::size(kButtons));

constexpr PixelRect buttonArea(const MachineButton& button) {
  return {button.x, kButtonY, kButtonWidth, kButtonHeight};
}
