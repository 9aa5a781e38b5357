#include "game/frame_loop.h"
#include "platform/gfx.h"

namespace {
// One latch per scancode, shared by every caller.
bool keyLatch[256] = {};
}  // namespace

FrameTimer createFrameTimer(int32_t rate) {
  FrameTimer timer;
  timer.nextDue = clockSeconds();
  timer.lastTick = clockSeconds();
  timer.lastSample = 0.0;
  timer.interval = 1.0 / rate;
  timer.rate = rate;
  timer.elapsed = 0.0;
  return timer;
}

bool isDue(FrameTimer& timer) {
  timer.lastSample = clockSeconds();
  if (!(timer.lastSample > timer.nextDue)) return false;
  timer.elapsed = timer.lastSample - timer.lastTick;
  timer.lastTick = timer.lastSample;
  // Counted from this reading, so missed ticks are never made up in a burst.
  timer.nextDue = timer.lastSample + timer.interval;
  return true;
}

bool keyPressedOnce(int32_t scancode) {
  if (scancode < 0 || scancode > 255) return false;
  if (gfxKeyDown(scancode)) {
    if (keyLatch[scancode]) return false;
    keyLatch[scancode] = true;
    return true;
  }
  // Written only on a change, so callers that never see a key held (the pay
  // report's threads) only read the table.
  if (keyLatch[scancode]) keyLatch[scancode] = false;
  return false;
}

void resetKeyLatches() {
  for (bool& latch : keyLatch) latch = false;
}
