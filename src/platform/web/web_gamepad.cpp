// Game controllers in the page: the page reads the browser's Gamepad API at
// every animation frame and hands over what changed. Called on the page's
// thread; the input state takes it as the desktop's controllers.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/platform_input.h"

extern "C" EMSCRIPTEN_KEEPALIVE void webPadButton(int32_t button, int32_t down) { inputSetPadButton(button, down != 0); }

extern "C" EMSCRIPTEN_KEEPALIVE void webPadCount(int32_t count) {
  inputSetPadCount(count);
  if (count == 0) inputReleasePadButtons();
}
