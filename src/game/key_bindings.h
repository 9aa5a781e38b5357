// Which key does what. The buttons' key labels on the machine picture and the
// tests read them here.
#pragma once

#include <cstdint>

#include "game/buttons.h"
#include "platform/gfx.h"
#include "platform/keys.h"

// The keys of the machine's actions; the buttons' keys are the button table's.
constexpr int32_t kInsertCoinKey = kButtons[kCoinButton].key;
constexpr int32_t kBetOneKey = kButtons[kBetOneButton].key;
constexpr int32_t kBetMaxKey = kButtons[kBetMaxButton].key;
constexpr int32_t kSpinKey = kButtons[kSpinButton].key;
constexpr int32_t kHelpKey = Key::F12;
constexpr int32_t kQuitKey = Key::Escape;
// Extra SPIN keys for keyboards that need Fn for F4; Enter with Alt held is
// the full-screen switch instead.
constexpr int32_t kSpinSpaceKey = Key::Space;
constexpr int32_t kSpinEnterKey = Key::Enter;
// The player's comforts: sound and window size.
constexpr int32_t kMuteKey = Key::M;
constexpr int32_t kVolumeDownKeys[] = {Key::Minus, Key::KeypadMinus};
constexpr int32_t kVolumeUpKeys[] = {Key::Equals, Key::KeypadPlus};
constexpr int32_t kFullScreenKey = Key::F11;  // and Alt+Enter
// The player's options and this session's statistics, each on a card; while
// the options card shows, the number keys change its lines.
constexpr int32_t kOptionsKey = Key::O;
constexpr int32_t kStatisticsKey = Key::S;
constexpr int32_t kOptionLineKeys[] = {Key::Digit1,     Key::Digit1 + 1, Key::Digit1 + 2, Key::Digit1 + 3,
                                       Key::Digit1 + 4, Key::Digit1 + 5, Key::Digit1 + 6, Key::Digit1 + 7};

// A game controller plays the machine through the same keys: each button
// held reads as its key held.
constexpr GfxPadBinding kPadBindings[] = {
    {PadButton::A, kSpinKey},     {PadButton::B, kInsertCoinKey}, {PadButton::X, kBetOneKey},
    {PadButton::Y, kBetMaxKey},   {PadButton::Back, kHelpKey},    {PadButton::LeftShoulder, kMuteKey},
    {PadButton::Start, kOptionsKey},
};
