// On-screen buttons and hot keys.
#pragma once

#include <array>
#include <cstdint>

#include "game/buttons.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "platform/gfx.h"

struct ButtonEvent {
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t wheel = 0;
  int32_t buttons = 0;
  int32_t clip = 0;
  void* userData = nullptr;
};

struct Button;
using ButtonCallback = void (*)(Button& button, ButtonEvent& event);

struct Button {
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  ButtonEvent event;
  ButtonCallback onClick = nullptr;
};

Button createButton(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, ButtonCallback onClick);
// The machine's four buttons and the mouse bits last seen over any of them,
// which they share: a press carried from one button onto another is no click.
struct ButtonPanel {
  std::array<Button, kButtonCount> buttons;
  int32_t lastButtons = 0;
};

// The machine's buttons, with the ids and places of the button table.
ButtonPanel createButtonPanel();
// Polls the mouse for one button; lastButtons is the panel's.
void updateButton(Button& button, int32_t& lastButtons, void* context);
// Polls every button of the panel in order.
void updateButtons(ButtonPanel& panel, void* context);
void onButtonClick(Button& button, ButtonEvent& event);
void handleControls(GameState& state);
// What one BET 1 press does with the reels idle: one more coin on the bet,
// up to the most, while coins are in hand. False when it could not.
bool betOneCoin(GameState& state);
