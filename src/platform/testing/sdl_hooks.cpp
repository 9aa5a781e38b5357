// Events put on the SDL window's queue as the display would send them, and
// what the display shows.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_scaled_present.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/test_hooks.h"

// Queues press and release pairs, then one Escape key press behind them. Stops early at the first
// event SDL does not take, so the result can be below clicks; a press whose release was refused
// stays queued but is not counted. Returns 0 without a window.
int32_t testQueueClickFlood(int32_t clicks) {
  SDL_Window* window = sdlOpenWindow();
  if (!window) return 0;
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = SDL_GetWindowID(window);
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.clicks = 1;
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  release.button.state = SDL_RELEASED;
  int32_t queued = 0;
  while (queued < clicks && SDL_PushEvent(&press) == 1 && SDL_PushEvent(&release) == 1) ++queued;
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.windowID = press.button.windowID;
  escape.key.state = SDL_PRESSED;
  escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&escape);
  return queued;
}

namespace {

// A key event for the PC scancode as SDL reports it, on the window's queue.
void queueKey(SDL_Window* window, int32_t scancode, bool down, bool altHeld) {
  // pcScancodeForUsbKey maps the other way, so this searches for the first USB usage that gives
  // the scancode. SDL numbers its scancodes by USB usage, which is why usage can be cast below. A
  // scancode without a match queues nothing.
  for (int32_t usage = 0; usage < SDL_NUM_SCANCODES; ++usage) {
    if (pcScancodeForUsbKey(usage) != scancode) continue;
    SDL_Event key{};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.windowID = SDL_GetWindowID(window);
    key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
    // Alt is carried only as the event's modifier; no key event for Alt itself is queued.
    key.key.keysym.mod = altHeld ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&key);
    return;
  }
}

}  // namespace

void testQueueKeyTap(int32_t scancode) {
  SDL_Window* window = sdlOpenWindow();
  if (!window) return;
  queueKey(window, scancode, true, false);
  queueKey(window, scancode, false, false);
}

void testQueueKey(int32_t scancode, bool down, bool altHeld) {
  if (SDL_Window* window = sdlOpenWindow()) queueKey(window, scancode, down, altHeld);
}

int32_t testQueuedEvents() {
  // Peeking with no array counts the events and leaves them queued. It does not pump, so input
  // still waiting at the display is not included.
  return sdlOpenWindow() ? SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) : 0;
}

std::vector<uint32_t> testDisplayedPixels(int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  SDL_Surface* screen = sdlShownSurface();
  if (!screen) return {};
  // Rows are packed without padding here, hence the target pitch of w * 4; the screen's own pitch
  // may be larger.
  std::vector<uint32_t> out(static_cast<size_t>(screen->w) * screen->h);
  SDL_ConvertPixels(screen->w, screen->h, screen->format->format, screen->pixels, screen->pitch,
                    SDL_PIXELFORMAT_RGB888, out.data(), screen->w * 4);
  // The top byte of this format carries no colour, so it is cleared to let pixels be compared as
  // plain numbers.
  for (uint32_t& pixel : out) pixel &= 0x00FFFFFFu;
  *width = screen->w;
  *height = screen->h;
  return out;
}

void testStartScaledPresentTiming() { startScaledPresentTiming(); }

void testScaledPresentTiming(double* seconds, int64_t* frames, int64_t* windowPixels) {
  const ScaledPresentTiming taken = scaledPresentTiming();
  *seconds = taken.seconds;
  *frames = taken.frames;
  *windowPixels = taken.windowPixels;
}

void testResizeWindow(int32_t width, int32_t height) {
  if (SDL_Window* window = sdlOpenWindow()) SDL_SetWindowSize(window, width, height);
}

namespace {

// Null while no pad is attached; the pad functions below go by this.
SDL_Joystick* virtualPad = nullptr;
int virtualPadIndex = -1;

}  // namespace

// Sends a client message through the X server to the game's own window, so it arrives as input on
// the display connection instead of going straight into SDL's queue. False when there is no
// window, it is not an X11 one, or the send fails.
bool testSendDisplayEvent() {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of info the caller was built with, so it has to be
  // set before the query.
  SDL_VERSION(&info.version);
  SDL_Window* window = sdlOpenWindow();
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = info.info.x11.window;
  event.xclient.message_type = XInternAtom(info.info.x11.display, "TORVEL_TEST_NUDGE", False);
  event.xclient.format = 32;
  // With an empty event mask the server delivers to the client that created the window, whatever
  // events it selected.
  if (!XSendEvent(info.info.x11.display, info.info.x11.window, False, NoEventMask, &event)) return false;
  // Xlib buffers requests; without the flush the message could stay in this process. This does not
  // wait for it to come back.
  XFlush(info.info.x11.display);
  return true;
}

bool testAttachVirtualPad() {
  if (virtualPad) return true;
  // Under the dummy video driver no window ever has the focus, which SDL
  // otherwise needs before it passes on a controller's buttons.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // One bit for each button, from bit 0 up; the axis mask works alike, so 6 axes give 0x3F.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Virtual pad";
  virtualPadIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (virtualPadIndex < 0) return false;
  virtualPad = SDL_JoystickOpen(virtualPadIndex);
  // Detaches the device again, so a later call can start over.
  if (!virtualPad) {
    SDL_JoystickDetachVirtual(virtualPadIndex);
    virtualPadIndex = -1;
    return false;
  }
  return true;
}

void testSetVirtualPadButton(int32_t button, bool down) {
  // SDL applies the new state at its next joystick update, not at once.
  if (virtualPad) SDL_JoystickSetVirtualButton(virtualPad, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void testDetachVirtualPad() {
  if (!virtualPad) return;
  // The handle is closed first, then the device detached, and the subsystem that
  // testAttachVirtualPad started is released last, as the calls between need it.
  SDL_JoystickClose(virtualPad);
  virtualPad = nullptr;
  // The device index may have moved while others came and went.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  }
  virtualPadIndex = -1;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
