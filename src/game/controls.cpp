#include "game/controls.h"

#include "game/pay_table.h"
#include "game/reels.h"
#include "platform/audio/sound_engine.h"

namespace {

void playCoinDrop(const GameState& state) { sndPlaySound(state.soundSet.slots[kSlotCoinDrop], 1); }

// The key is polled first so its latch follows the key on every pass that
// reaches the step, whatever else the step needs.
bool requested(GameState& state, int32_t scancode, int32_t action) {
  const bool pressed = keyPressedOnce(state.keyLatches, scancode);
  return pressed || state.pendingAction == action;
}

// F4, Space or Enter (without Alt); every one of them is polled so each
// latch follows its key, and a press of several acts once.
bool spinRequested(GameState& state) {
  const bool f4 = keyPressedOnce(state.keyLatches, kSpinKey);
  const bool space = keyPressedOnce(state.keyLatches, kSpinSpaceKey);
  const bool enter = keyPressedOnce(state.keyLatches, kSpinEnterKey) && !gfxKeyPressedWithAlt(kSpinEnterKey);
  return f4 || space || enter || state.pendingAction == kActionSpin;
}

void betOne(GameState& state) {
  if (requested(state, kBetOneKey, kActionBetOne)) betOneCoin(state);
}

// Needs three coins in hand whatever the bet, though it takes only the rest.
void betMax(GameState& state) {
  if (!requested(state, kBetMaxKey, kActionBetMax)) return;
  if (state.coins < kMaxBet || state.bet >= kMaxBet) return;
  state.coins -= kMaxBet - state.bet;
  state.bet = kMaxBet;
  state.betLines = kMaxBet;
  playCoinDrop(state);
}

}  // namespace

bool betOneCoin(GameState& state) {
  if (state.flagReelsIdle == 0 || state.bet >= kMaxBet || state.coins <= 0) return false;
  ++state.bet;
  --state.coins;
  state.betLines = state.bet;
  playCoinDrop(state);
  return true;
}

Button createButton(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, ButtonCallback onClick) {
  Button button;
  button.id = id;
  button.x = x;
  button.y = y;
  button.width = width;
  button.height = height;
  button.onClick = onClick;
  return button;
}

ButtonPanel createButtonPanel() {
  ButtonPanel panel;
  for (int32_t id = 0; id < kButtonCount; ++id)
    panel.buttons[id] = createButton(id, kButtons[id].x, kButtonY, kButtonWidth, kButtonHeight, onButtonClick);
  return panel;
}

void updateButtons(ButtonPanel& panel, void* context) {
  for (Button& button : panel.buttons) updateButton(button, panel.lastButtons, context);
}

void updateButton(Button& button, int32_t& lastButtons, void* context) {
  GfxMouseState mouse;
  gfxMouse(&mouse);
  ButtonEvent& event = button.event;
  event.mouseX = mouse.x;
  event.mouseY = mouse.y;
  event.wheel = mouse.wheel;
  event.buttons = mouse.buttons;
  event.clip = mouse.clip;

  // Both edges belong to the button.
  if (event.mouseX < button.x || event.mouseX > button.x + button.width) return;
  if (event.mouseY < button.y || event.mouseY > button.y + button.height) return;
  if (button.onClick == nullptr || event.buttons == lastButtons) return;
  if (event.buttons & 1) {
    event.userData = context;
    button.onClick(button, event);
  }
  lastButtons = event.buttons;
}

void onButtonClick(Button& button, ButtonEvent& event) {
  auto* state = static_cast<GameState*>(event.userData);
  if (state == nullptr || button.id < 0 || button.id >= kButtonCount) return;
  state->pendingAction = kButtons[button.id].action;
}

void handleControls(GameState& state) {
  if (keyPressedOnce(state.keyLatches, kHelpKey)) state.helpShownAt = clockSeconds();

  if (requested(state, kInsertCoinKey, kActionInsertCoin)) {
    playCoinDrop(state);
    state.coins = saturatingAdd(state.coins, 1);
    state.coinsSpent = saturatingAdd(state.coinsSpent, 1);
  }

  // During a spin the bet keys are not polled at all, so a bet key held down
  // through the end of a spin acts once the reels are idle.
  if (state.flagReelsIdle != 0) {
    betOne(state);
    betMax(state);
    if (spinRequested(state)) startSpin(state);
  } else if (spinRequested(state) && state.flagStopArmed == 1) {
    state.flagSpinClicked = 1;
    debugTrace("GameState.flagSpinClicked = 1");
  }

  state.pendingAction = 0;
}

