/*
 * Carries page events through a lock-free ring into the device key and mouse state. postPageEvent
 * writes a slot and then advances written; take drains up to that count and then advances read, so
 * each side stores only its own counter. Key-ups are parked in releases and applied by a later
 * take once due, which is why an empty ring can still leave work. Both the throttled pump and the
 * pre-idle call go through take, and share lastTaken.
 */
#include "platform/web/page_input.h"

#include <algorithm>

#include "platform/gfx.h"
#include "platform/platform_input.h"

namespace {

GfxMouseState mouseFrom(const PageInput& input, const PagePointer& p) {
  GfxMouseState state;
  // Without focus, or with the pointer off the canvas, the default state goes out, so a held
  // button is not reported there.
  if (!input.focused || !p.over || p.x < 0 || p.y < 0 || p.x >= input.width || p.y >= input.height) return state;
  state.x = p.x;
  state.y = p.y;
  state.wheel = input.wheel;
  state.buttons = p.held ? 1 : 0;
  state.clip = 0;
  return state;
}

void take(PageEventRing& ring, PageInput& input, PageClock::time_point now) {
  input.lastTaken = now;
  for (auto due = input.releases.begin(); due != input.releases.end();) {
    if (now < due->second) {
      ++due;
      continue;
    }
    inputSetDeviceKey(due->first, false);
    due = input.releases.erase(due);
  }
  const uint32_t end = ring.written.load(std::memory_order_acquire);
  for (uint32_t at = ring.read.load(std::memory_order_relaxed); at != end; ++at) {
    const PageEvent& e = ring.slots[at % PageEventRing::kSize];
    switch (e.kind) {
      case PageEventKind::Key:
        if (e.b) {
          // A new press cancels the key's parked release, which would otherwise lift the key while
          // it is down again.
          input.releases.erase(std::remove_if(input.releases.begin(), input.releases.end(),
                                              [&](const auto& r) { return r.first == e.a; }),
                               input.releases.end());
          input.keyDownAt[e.a] = now;
          inputSetDeviceKey(e.a, true);
        } else {
          // Down taken at 100 ms and up at 105 ms gives a release due at 130 ms; after a longer
          // hold the due time has already passed and the next take applies it.
          input.releases.emplace_back(e.a, input.keyDownAt[e.a] + PageInput::kShortestPress);
        }
        break;
      case PageEventKind::Pointer:
        // Only the change from up to held starts a press; moves while held keep its first position
        // and time.
        if (e.c && !input.pointer.held) {
          input.press = PagePointer{e.a, e.b, true, e.d != 0};
          input.pressedAt = now;
        }
        input.pointer = PagePointer{e.a, e.b, e.c != 0, e.d != 0};
        break;
      case PageEventKind::Wheel:
        input.wheel += e.a;
        break;
      case PageEventKind::Focus:
        input.focused = e.a != 0;
        if (!input.focused) {
          input.releases.clear();
          inputReleaseDeviceKeys();
        }
        break;
    }
  }
  ring.read.store(end, std::memory_order_release);
  input.pressShown = now - input.pressedAt < PageInput::kShortestPress && !input.pointer.held;
  inputSetDeviceMouse(mouseFrom(input, input.pressShown ? input.press : input.pointer));
}

double msFrom(PageClock::time_point now, PageClock::time_point at) {
  return std::chrono::duration<double, std::milli>(at - now).count();
}

}  // namespace

bool postPageEvent(PageEventRing& ring, const PageEvent& event) {
  const uint32_t at = ring.written.load(std::memory_order_relaxed);
  // Unsigned subtraction survives counter wrap: written 5 and read 4294967290 still give 11
  // queued.
  if (at - ring.read.load(std::memory_order_acquire) >= PageEventRing::kSize) return false;
  ring.slots[at % PageEventRing::kSize] = event;
  ring.written.store(at + 1, std::memory_order_release);
  return true;
}

bool pageInputWaiting(const PageEventRing& ring, const PageInput& input) {
  return ring.written.load(std::memory_order_acquire) != ring.read.load(std::memory_order_relaxed) ||
         !input.releases.empty() || input.pressShown;
}

void takePageInput(PageEventRing& ring, PageInput& input, PageClock::time_point now) {
  // Input is read about 1000 times a second; taking the page's events once
  // a millisecond is plenty.
  if (now - input.lastTaken < std::chrono::milliseconds(1)) return;
  take(ring, input, now);
}

double takePageInputBeforeIdle(PageEventRing& ring, PageInput& input, PageClock::time_point now, double dueMs) {
  // Whatever the pump's millisecond: a release left for it would be due
  // already, and the loop would pass again and again until it was taken.
  take(ring, input, now);
  double wait = dueMs;
  for (const auto& release : input.releases) wait = std::min(wait, msFrom(now, release.second));
  if (input.pressShown) wait = std::min(wait, msFrom(now, input.pressedAt + PageInput::kShortestPress));
  // An event posted since the drain above must not wait out the sleep.
  if (ring.written.load(std::memory_order_acquire) != ring.read.load(std::memory_order_relaxed)) return 0.0;
  return wait;
}
