#include "game/key_latches.h"

#include "platform/gfx.h"

bool keyPressedOnce(KeyLatches& latches, int32_t scancode) {
  if (scancode < 0 || scancode > 255) return false;
  bool& latch = latches.latched[scancode];
  if (gfxKeyDown(scancode)) {
    if (latch) return false;
    latch = true;
    return true;
  }
  // Written only on a change, so games that never see a key held (the pay
  // report's threads) only read their tables.
  if (latch) latch = false;
  return false;
}
