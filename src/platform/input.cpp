#include <array>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/gfx.h"
#include "platform/platform_input.h"
#include "platform/sources.h"

namespace {

constexpr int kKeyCount = 128;

struct KeyTable {
  std::array<std::atomic<bool>, kKeyCount> down{};
};

struct MouseSlot {
  std::mutex mutex;
  GfxMouseState state;  // all -1: no pointer
};

KeyTable deviceKeys;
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

void setKey(KeyTable& table, int32_t scancode, bool down) {
  if (!validScancode(scancode)) return;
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

void inputSetDeviceKey(int32_t scancode, bool down) { setKey(deviceKeys, scancode, down); }

void inputReleaseDeviceKeys() {
  for (auto& key : deviceKeys.down) key.store(false);
}

void inputSetDeviceMouse(const GfxMouseState& state) { writeSlot(deviceMouse, state); }

bool inputKeyPressPending() {
  if (const KeySource* source = keySource.load()) return source->pressPending();
  if (anyKeyDown(deviceKeys)) return true;
  return steadyNs() - lastKeyDownNs.load() < 1'000'000'000;
}

void setKeySource(const KeySource* source) { keySource.store(source); }

void setMouseSource(MouseSource source) { mouseSource.store(source); }

void inputSetPump(InputPump pump) { installedPump.store(pump); }

void inputPump() {
  InputPump pump = installedPump.load();
  if (pump) pump();
}

bool gfxKeyDown(int32_t scancode) {
  inputPump();
  if (!validScancode(scancode)) return false;
  if (const KeySource* source = keySource.load()) return source->keyDown(scancode);
  return deviceKeys.down[scancode].load();
}

int gfxMouse(GfxMouseState* state) {
  inputPump();
  const MouseSource source = mouseSource.load();
  GfxMouseState now = source ? source() : readSlot(deviceMouse);
  bool inside = now.x >= 0 && now.y >= 0;
  if (!inside) now = GfxMouseState{};
  if (state) *state = now;
  return inside ? 1 : 0;
}
