/*
 * Keeps the current state of keyboard, controller buttons and mouse, written through the input*
 * setters and read through the gfx* queries. Key, Alt and mouse queries first call inputPump, so
 * events the installed pump delivers are recorded before the state is read. Controller buttons are
 * translated through their bindings into a second key table, and a key reads down if either table
 * holds it. An installed KeySource or MouseSource replaces the recorded state in the answers.
 * Shared state is atomic, except the mouse reading, which a mutex guards.
 */
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/platform_input.h"
#include "platform/sources.h"

namespace {

constexpr int kKeyCount = 128;

struct KeyTable {
  std::array<std::atomic<bool>, kKeyCount> down{};
};

struct MouseSlot {
  // Held for the whole copy, so a reader cannot get x from one reading and y from another.
  std::mutex mutex;
  GfxMouseState state;  // all -1: no pointer
};

KeyTable deviceKeys;
// Whether each key's latest press came with Alt held, as that press's own
// event tells it: Alt may be let go before the press is read.
std::array<std::atomic<bool>, kKeyCount> pressedWithAlt{};
// Keys held through controller buttons, and what each button is bound to.
KeyTable padKeys;
std::array<std::atomic<bool>, PadButton::Count> padButtons{};
std::array<std::atomic<int32_t>, PadButton::Count> padBindings{};  // scancode + 1; 0 unbound
std::atomic<int32_t> padCount{0};
std::atomic<bool> closeRequested{false};
// Keys the game has asked about: the page leaves every other key to the browser.
std::array<std::atomic<bool>, kKeyCount> keysAskedAbout{};
MouseSlot deviceMouse;
std::atomic<const KeySource*> keySource{nullptr};
std::atomic<MouseSource> mouseSource{nullptr};
std::atomic<InputPump> installedPump{nullptr};

// Steady time of the latest key-down; another clock put in place must not
// freeze it.
std::atomic<int64_t> lastKeyDownNs{INT64_MIN / 2};

int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool validScancode(int32_t scancode) { return scancode >= 0 && scancode < kKeyCount; }

// Ignores scancodes outside 0..127. Each down call rewrites the Alt flag, repeats included, but
// only a change from up to down restarts the key-down time.
void setKey(KeyTable& table, int32_t scancode, bool down, bool altHeld = false) {
  if (!validScancode(scancode)) return;
  // Stored before the key is marked down, so a thread that sees the new press also finds its Alt
  // flag.
  if (down) pressedWithAlt[scancode].store(altHeld);
  bool was = table.down[scancode].exchange(down);
  if (down && !was) lastKeyDownNs.store(steadyNs());
}

bool anyKeyDown(const KeyTable& table) {
  for (const auto& key : table.down) {
    if (key.load(std::memory_order_relaxed)) return true;
  }
  return false;
}

GfxMouseState readSlot(MouseSlot& slot) {
  std::lock_guard<std::mutex> hold(slot.mutex);
  return slot.state;
}

void writeSlot(MouseSlot& slot, const GfxMouseState& state) {
  std::lock_guard<std::mutex> hold(slot.mutex);
  slot.state = state;
}

}  // namespace

void inputSetDeviceKey(int32_t scancode, bool down) {
  // Alt's state is read before the table changes, so Alt's own first press is recorded as without
  // Alt.
  setKey(deviceKeys, scancode, down, deviceKeys.down[Key::Alt].load());
}

void inputSetDeviceKey(int32_t scancode, bool down, bool altHeld) { setKey(deviceKeys, scancode, down, altHeld); }

// The time of the latest key-down stays, so inputKeyPressPending can remain true for up to a
// second afterwards.
void inputReleaseDeviceKeys() {
  for (auto& key : deviceKeys.down) key.store(false);
}

void inputNoteCloseRequest() { closeRequested.store(true); }

// The exchange clears the request as it reads it, so several requests noted before one call are
// reported once.
bool gfxTakeCloseRequest() { return closeRequested.exchange(false); }

void inputSetPadButton(int32_t button, bool down) {
  if (button < 0 || button >= PadButton::Count) return;
  padButtons[button].store(down);
  // An unbound button holds 0, which becomes -1 here and fails the range check below.
  const int32_t scancode = padBindings[button].load() - 1;
  if (!validScancode(scancode)) return;
  // A key bound to two buttons stays held while either is.
  bool held = false;
  // With two buttons bound to scancode 57, both store 58; letting one go leaves held true through
  // the other.
  for (int32_t b = 0; b < PadButton::Count; ++b)
    held = held || (padBindings[b].load() == scancode + 1 && padButtons[b].load());
  setKey(padKeys, scancode, held);
}

void inputReleasePadButtons() {
  for (auto& button : padButtons) button.store(false);
  for (auto& key : padKeys.down) key.store(false);
}

void inputSetPadCount(int32_t count) { padCount.store(count); }

void gfxBindPadButtons(const GfxPadBinding* bindings, size_t count) {
  // Must come before the bindings change: a later button release looks up the new binding and
  // would leave the old key held.
  inputReleasePadButtons();
  for (auto& bound : padBindings) bound.store(0);
  for (size_t i = 0; i < count; ++i) {
    const GfxPadBinding& binding = bindings[i];
    if (binding.button >= 0 && binding.button < PadButton::Count && validScancode(binding.scancode))
      padBindings[binding.button].store(binding.scancode + 1);
  }
}

int32_t gfxPadCount() { return padCount.load(); }

void inputSetDeviceMouse(const GfxMouseState& state) { writeSlot(deviceMouse, state); }

bool inputKeyPressPending() {
  if (const KeySource* source = keySource.load()) return source->pressPending();
  if (anyKeyDown(deviceKeys) || anyKeyDown(padKeys)) return true;
  // Starting at INT64_MIN / 2 makes the time long past without overflowing this subtraction.
  return steadyNs() - lastKeyDownNs.load() < 1'000'000'000;
}

void setKeySource(const KeySource* source) { keySource.store(source); }

void setMouseSource(MouseSource source) { mouseSource.store(source); }

void inputSetPump(InputPump pump) { installedPump.store(pump); }

bool inputKeyAskedAbout(int32_t scancode) {
  return validScancode(scancode) && keysAskedAbout[scancode].load(std::memory_order_relaxed);
}

namespace {

// A pass's twenty-odd queries come within microseconds of each other, and
// each look at the pump reads the clock.
struct InputPass {
  bool open = false;
  bool looked = false;
};
// One per thread, so a pass opened on one thread does not hold back pumping on another.
thread_local InputPass inputPass;

}  // namespace

void gfxBeginInputPass() { inputPass = InputPass{true, false}; }

void gfxEndInputPass() { inputPass.open = false; }

void inputPump() {
  if (inputPass.open) {
    // Within an open pass only the first query reaches the pump; outside one, every call does.
    if (inputPass.looked) return;
    inputPass.looked = true;
  }
  InputPump pump = installedPump.load();
  if (pump) pump();
}

bool gfxKeyDown(int32_t scancode) {
  inputPump();
  if (!validScancode(scancode)) return false;
  // Checked first so that repeated queries only read the shared flag instead of writing it each
  // time.
  if (!keysAskedAbout[scancode].load(std::memory_order_relaxed)) {
    keysAskedAbout[scancode].store(true, std::memory_order_relaxed);
  }
  if (const KeySource* source = keySource.load()) return source->keyDown(scancode);
  return deviceKeys.down[scancode].load() || padKeys.down[scancode].load();
}

bool gfxKeyPressedWithAlt(int32_t scancode) {
  inputPump();
  if (!validScancode(scancode)) return false;
  if (const KeySource* source = keySource.load()) return source->pressedWithAlt(scancode);
  return pressedWithAlt[scancode].load();
}

int gfxMouse(GfxMouseState* state) {
  inputPump();
  const MouseSource source = mouseSource.load();
  GfxMouseState now = source ? source() : readSlot(deviceMouse);
  bool inside = now.x >= 0 && now.y >= 0;
  // One negative coordinate discards the whole reading: x = -1, y = 40 is returned as the default
  // state, with result 0.
  if (!inside) now = GfxMouseState{};
  if (state) *state = now;
  return inside ? 1 : 0;
}
