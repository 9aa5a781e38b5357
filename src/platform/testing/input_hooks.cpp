// Keys and the mouse as if the player used them, read through the same
// queries as the real devices.
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/keys.h"
#include "platform/platform_input.h"
#include "platform/sources.h"
#include "platform/testing/test_hooks.h"

namespace {

constexpr int kKeyCount = 128;

std::array<std::atomic<bool>, kKeyCount> injectedKeys{};
// Whether each injected press came while the injected Alt was held.
std::array<std::atomic<bool>, kKeyCount> injectedWithAlt{};
std::mutex mouseMutex;
GfxMouseState injectedMouse;  // all -1: no pointer
// Steady time of the latest injected key-down; the test clock must not
// freeze it.
std::atomic<int64_t> lastKeyDownNs{INT64_MIN / 2};

int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool injectedKeyDown(int32_t scancode) { return scancode < kKeyCount && injectedKeys[scancode].load(); }

bool injectedPressWithAlt(int32_t scancode) { return scancode < kKeyCount && injectedWithAlt[scancode].load(); }

GfxMouseState injectedMouseState() {
  std::lock_guard<std::mutex> hold(mouseMutex);
  return injectedMouse;
}

bool injectedPressPending() {
  for (const auto& key : injectedKeys) {
    if (key.load(std::memory_order_relaxed)) return true;
  }
  return steadyNs() - lastKeyDownNs.load() < 1'000'000'000;
}

const KeySource kInjectedKeys{injectedKeyDown, injectedPressPending, injectedPressWithAlt};

}  // namespace

void testSetKey(int32_t scancode, bool down) {
  if (scancode >= 0 && scancode < kKeyCount) {
    if (down) injectedWithAlt[scancode].store(injectedKeys[Key::Alt].load());
    const bool was = injectedKeys[scancode].exchange(down);
    if (down && !was) lastKeyDownNs.store(steadyNs());
  }
  setKeySource(&kInjectedKeys);
}

void testSetMouse(const GfxMouseState& state) {
  {
    std::lock_guard<std::mutex> hold(mouseMutex);
    injectedMouse = state;
  }
  setMouseSource(injectedMouseState);
}

void testClearInput() {
  setKeySource(nullptr);
  setMouseSource(nullptr);
  for (auto& key : injectedKeys) key.store(false);
  for (auto& alt : injectedWithAlt) alt.store(false);
  {
    std::lock_guard<std::mutex> hold(mouseMutex);
    injectedMouse = GfxMouseState{};
  }
  // An injected press must not shorten the next test's sleeps.
  lastKeyDownNs.store(INT64_MIN / 2);
}

void testRequestClose() { inputNoteCloseRequest(); }
