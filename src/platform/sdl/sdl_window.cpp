// The SDL window backend: a window whose surface shows our frame, and the
// event pump that feeds the keyboard and mouse state.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/sdl/frame_scale.h"
#include "platform/platform_input.h"
#include "platform/sdl/pump_schedule.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_scaled_present.h"
#include "platform/sdl/sdl_surface_layout.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_x11.h"

namespace {

// Events handled per pump, so a flood of clicks cannot hold back the frames:
// the pump runs a few hundred times a second, which takes far more events
// than any input device sends.
constexpr int kEventsPerPump = 128;

// Drivers that show nothing; SDL falls back to them when no display answers.
const char* const kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};

bool invisibleDriver(const char* name) {
  if (!name) return true;
  for (const char* invisible : kInvisibleDrivers) {
    if (SDL_strcmp(name, invisible) == 0) return true;
  }
  return false;
}

// The SDL backend's own state for the window, apart from the core's.
struct SdlPlatform {
  SDL_Window* sdl = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::thread::id thread;
  int32_t wheel = 0;
  uint32_t pressedThisPump = 0;  // SDL button masks pressed since the last pump
  // Keys that went down in this pump, and those released in the same pump,
  // whose release waits for the next one: a tap quicker than the pumps'
  // spacing is still seen held once.
  std::bitset<128> keysPressedThisPump;
  std::bitset<128> releasesForNextPump;
  // The surface frames are drawn straight into; set only between asking for
  // the surface and the next time it is asked for, so never stale.
  SDL_Surface* drawnIn = nullptr;
  // What the display shows may not be the last frame any more (see
  // backendBeginFrame); the surface and pixels last drawn in tell a new one.
  bool contentsLost = true;
  SDL_Surface* lastSurface = nullptr;
  void* lastPixels = nullptr;
  PumpSchedule pumps;
  // The last wait between passes saw input arrive from the display, and no
  // pump has read it yet.
  bool displayInputSeen = false;
  // Where the window was before it went full screen; empty before that.
  SDL_Rect windowed{0, 0, 0, 0};
};

SdlPlatform platform;
std::atomic<bool> windowOpen{false};

void handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) inputReleaseDeviceKeys();
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) inputNoteCloseRequest();
      // SDL makes the surface again after a size change, zero-filled and
      // often at the same address; an exposed window lost what it showed.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
        platform.contentsLost = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int32_t code = pcScancodeForUsbKey(event.key.keysym.scancode);
      if (code <= 0 || code >= 128) break;
      if (event.type == SDL_KEYDOWN) {
        inputSetDeviceKey(code, true, (event.key.keysym.mod & KMOD_ALT) != 0);
        platform.keysPressedThisPump.set(static_cast<size_t>(code));
        platform.releasesForNextPump.reset(static_cast<size_t>(code));
      } else if (platform.keysPressedThisPump.test(static_cast<size_t>(code))) {
        platform.releasesForNextPump.set(static_cast<size_t>(code));
      } else {
        inputSetDeviceKey(code, false);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      platform.pressedThisPump |= SDL_BUTTON(event.button.button);
      break;
    case SDL_MOUSEWHEEL:
      platform.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      break;
    default:
      handleGamepadEvent(event);
      break;
  }
}

// The pointer as the game sees it: -1s unless it is over our focused window.
GfxMouseState readPointer() {
  GfxMouseState state;
  if (SDL_GetMouseFocus() != platform.sdl || SDL_GetKeyboardFocus() != platform.sdl) return state;
  int x = 0;
  int y = 0;
  // A click quicker than one pump still shows as held until the next pump.
  uint32_t buttons = SDL_GetMouseState(&x, &y) | platform.pressedThisPump;
  // A resized or full-screen window shows the frame scaled: back to frame pixels.
  int shownWidth = 0;
  int shownHeight = 0;
  SDL_GetWindowSize(platform.sdl, &shownWidth, &shownHeight);
  if (shownWidth != platform.width || shownHeight != platform.height) {
    const FrameView view = shownFrameView(platform.width, platform.height, shownWidth, shownHeight);
    if (!windowToFrame(view, platform.width, platform.height, x, y, x, y)) return state;
  }
  if (x < 0 || y < 0 || x >= platform.width || y >= platform.height) return state;
  state.x = x;
  state.y = y;
  state.wheel = platform.wheel;
  state.buttons = ((buttons & SDL_BUTTON_LMASK) ? 1 : 0) | ((buttons & SDL_BUTTON_RMASK) ? 2 : 0) |
                  ((buttons & SDL_BUTTON_MMASK) ? 4 : 0);
  state.clip = 0;
  return state;
}

// Input waits when Xlib holds events, or when the last wait saw some arrive:
// the waits watch the display, so asking it here takes no system call. A
// key released or a button clicked within the last pump waits too: it reads
// as held until the next pump.
bool displayInputWaiting() {
  return platform.displayInputSeen || platform.releasesForNextPump.any() || platform.pressedThisPump != 0 ||
         displayEventsQueued();
}

}  // namespace

// SDL wants its events pumped on the thread that made the window. Input is
// polled about 1000 times a second; pump_schedule.h says which polls pump.
void backendPumpEvents() {
  if (!windowOpen.load() || std::this_thread::get_id() != platform.thread) return;
  const auto now = std::chrono::steady_clock::now();
  // A controller's buttons arrive only when a pump reads them.
  platform.pumps.arrivalsEndWaits = displayInputWatched() && !gamepadsConnected();
  if (!pumpDue(platform.pumps, now, displayInputWaiting)) return;
  platform.displayInputSeen = false;
  updateGamepads(now);
  platform.pressedThisPump = 0;
  for (size_t code = 0; code < platform.releasesForNextPump.size(); ++code)
    if (platform.releasesForNextPump.test(code)) inputSetDeviceKey(static_cast<int32_t>(code), false);
  platform.releasesForNextPump.reset();
  platform.keysPressedThisPump.reset();
  SDL_Event event;
  for (int handled = 0; handled < kEventsPerPump && SDL_PollEvent(&event); ++handled) handleEvent(event);
  inputSetDeviceMouse(readPointer());
}

namespace {

// True when the surface holds pixels exactly as our frames do.
bool sameLayout(const SDL_Surface& screen, int32_t width, int32_t height) {
  return screen.w == width && screen.h == height && screen.pitch == width * 4 && !SDL_MUSTLOCK(&screen) &&
         holdsFramePixels(screen);
}

}  // namespace

uint32_t* backendBeginFrame(int32_t width, int32_t height, bool& contentsLost) {
  contentsLost = false;
  if (!windowOpen.load()) return nullptr;
  noteFrameBegins(platform.pumps, std::chrono::steady_clock::now());
  SDL_Surface* screen = SDL_GetWindowSurface(platform.sdl);
  if (screen != platform.lastSurface || (screen && screen->pixels != platform.lastPixels)) platform.contentsLost = true;
  platform.lastSurface = screen;
  platform.lastPixels = screen ? screen->pixels : nullptr;
  contentsLost = platform.contentsLost;
  platform.contentsLost = false;
  platform.drawnIn = screen && sameLayout(*screen, width, height) ? screen : nullptr;
  if (!platform.drawnIn) return nullptr;
  return static_cast<uint32_t*>(screen->pixels);
}

bool backendPresent(const GfxImage& frame, const uint32_t* pixels, int32_t firstRow, int32_t lastRow,
                    const FrameChanges& changed) {
  // Drawn straight into the surface: asking for the surface again could
  // replace it (after a size change) and free what was drawn.
  const bool inPlace = platform.drawnIn && pixels == platform.drawnIn->pixels;
  SDL_Surface* screen = inPlace ? platform.drawnIn : SDL_GetWindowSurface(platform.sdl);
  if (!screen) return false;
  if (!inPlace && (screen->w != frame.width || screen->h != frame.height)) {
    return presentScaled(platform.sdl, screen, pixels, frame.width, frame.height, changed);
  }
  int height = std::min(screen->h, frame.height);
  int width = std::min(screen->w, frame.width);
  if (firstRow == -1 && lastRow == -1) {
    firstRow = 0;
    lastRow = height - 1;
  }
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, height - 1);
  if (firstRow > lastRow || width <= 0) return false;
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
  const uint32_t* src = pixels + static_cast<size_t>(firstRow) * frame.width;
  auto* dst = static_cast<uint8_t*>(screen->pixels) + static_cast<size_t>(firstRow) * screen->pitch;
  int rows = lastRow - firstRow + 1;
  if (inPlace) {
    // Nothing to copy.
  } else if (holdsFramePixels(*screen)) {
    for (int r = 0; r < rows; ++r) {
      std::memcpy(dst + static_cast<size_t>(r) * screen->pitch, src + static_cast<size_t>(r) * frame.width,
                  static_cast<size_t>(width) * 4);
    }
  } else {
    SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_ARGB8888, src, frame.width * 4, screen->format->format,
                      dst, screen->pitch);
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  SDL_Rect band{0, firstRow, width, rows};
  return SDL_UpdateWindowSurfaceRects(platform.sdl, &band, 1) == 0;
}

bool backendOpenWindow(int32_t width, int32_t height, bool onTop, const std::string& title, std::string& error) {
  // The close button does nothing; SDL must never end the game, nor take
  // over Ctrl+C.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Plain shared-memory surface upload: the fastest whole-frame path measured
  // under X11 (see bench_gfx). An SDL_FRAMEBUFFER_ACCELERATION setting in the
  // environment still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Auto-capture grabs and releases the pointer with a round trip to the
  // display on every click, which a flood of clicks turns into a stall.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Without a display SDL settles for a driver that shows nothing, and the
  // game would run unseen for ever: only a driver asked for by name may.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((!asked || !*asked) && invisibleDriver(driver)) {
    error = std::string("no display found (SDL offered only its \"") + (driver ? driver : "") +
            "\" driver, which shows nothing; set SDL_VIDEODRIVER to use it anyway)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (driver && SDL_strcmp(driver, "x11") == 0) endGameWhenDisplayDies();
  // Opens at the frame's size; the player may enlarge it (the frame is scaled).
  uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (onTop ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, flags);
  if (!sdl || !SDL_GetWindowSurface(sdl)) {
    error = SDL_GetError();
    if (sdl) SDL_DestroyWindow(sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  openGamepads();
  platform.sdl = sdl;
  platform.width = width;
  platform.height = height;
  platform.thread = std::this_thread::get_id();
  platform.wheel = 0;
  // A new window starts with no frames behind it and no keys held back.
  platform.pumps = PumpSchedule{};
  platform.displayInputSeen = false;
  platform.keysPressedThisPump.reset();
  platform.releasesForNextPump.reset();
  platform.windowed = SDL_Rect{0, 0, 0, 0};
  watchDisplayInput(sdl);
  platform.contentsLost = true;
  platform.lastSurface = nullptr;
  platform.lastPixels = nullptr;
  windowOpen.store(true);
  return true;
}

void backendCloseWindow() {
  windowOpen.store(false);
  platform.drawnIn = nullptr;
  closeGamepads();
  watchDisplayInput(nullptr);
  // SDL's teardown waits for the server's answers, which a dead one never sends.
  if (!displayConnectionLost()) {
    SDL_DestroyWindow(platform.sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  platform.sdl = nullptr;
}

SDL_Window* sdlOpenWindow() { return windowOpen.load() ? platform.sdl : nullptr; }

SDL_Surface* sdlShownSurface() {
  if (!windowOpen.load()) return nullptr;
  // The surface frames are drawn into is read where it is: asking SDL for the
  // surface again could replace it under the frame.
  return platform.drawnIn ? platform.drawnIn : SDL_GetWindowSurface(platform.sdl);
}

namespace {

bool sameArea(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Where the window goes back to: where it was, or at its opening size in the
// middle of the screen when it opened full screen sized.
SDL_Rect windowedArea(const SDL_Rect& screen) {
  if (platform.windowed.w > 0 && platform.windowed.h > 0 && !sameArea(platform.windowed, screen)) return platform.windowed;
  return SDL_Rect{screen.x + (screen.w - platform.width) / 2, screen.y + (screen.h - platform.height) / 2, platform.width,
                  platform.height};
}

}  // namespace

// Under X11 full screen is judged from what the window is on the server, not
// from SDL's idea of it, and never waits: SDL's switch waits up to 0.1 s for
// a window manager's answer, for nothing when none runs, and its idea then
// parts from the window. With a manager the switch is asked of it; without
// one the window fills the screen itself. A screen-sized window that no
// manager holds full screen (filled by itself, or left so by a manager that
// was killed) is put back the same way.
void backendToggleFullScreen() {
  if (!windowOpen.load()) return;
  // In or out, what the display shows goes with the old size.
  platform.contentsLost = true;
  SDL_Rect area;
  SDL_Rect screen;
  if (!windowArea(platform.sdl, area) || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(platform.sdl), &screen) != 0) {
    const bool full = (SDL_GetWindowFlags(platform.sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(platform.sdl, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  const bool managed = windowManagerRuns(platform.sdl);
  const bool managerFull = managed && fullScreenStateSet(platform.sdl);
  if (managerFull) {
    askFullScreen(platform.sdl, false);
  } else if (area.w == screen.w && area.h == screen.h) {
    // Screen-sized without a manager's full screen: filled by itself, or by a
    // manager that went away, and maybe moved by one that came since.
    if (!managed) dropFullScreenState(platform.sdl);
    placeWindow(platform.sdl, windowedArea(screen));
  } else {
    platform.windowed = area;
    if (managed) {
      askFullScreen(platform.sdl, true);
    } else {
      // A manager that went away may have left its word for full screen on
      // the window: the next one would act on it.
      dropFullScreenState(platform.sdl);
      placeWindow(platform.sdl, screen);
    }
  }
}

void backendWindowState(int32_t& width, int32_t& height, bool& fullScreen) {
  int w = 0, h = 0;
  SDL_GetWindowSize(platform.sdl, &w, &h);
  width = w;
  height = h;
  // Full screen is a window the size of its screen, however it got there.
  SDL_Rect screen;
  fullScreen = SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(platform.sdl), &screen) == 0 && screen.w == w &&
               screen.h == h;
}

void backendSetWindowSize(int32_t width, int32_t height) { SDL_SetWindowSize(platform.sdl, width, height); }

void backendSetKeptOnTop(bool onTop) {
  if (windowOpen.load()) SDL_SetWindowAlwaysOnTop(platform.sdl, onTop ? SDL_TRUE : SDL_FALSE);
}

void backendSetTitle(const std::string& title) { SDL_SetWindowTitle(platform.sdl, title.c_str()); }

// The loop polls its input every millisecond, as it always has. The wait
// watches the display: input that arrives ends it, and the next pass pumps.
// Input seen and not yet pumped would end a watched wait at once, so until
// the pump the wait is a plain one.
void backendIdleUntil(double /*dueSeconds*/) {
  if (platform.displayInputSeen) {
    sleepMs(1);
    return;
  }
  inputPump();
  platform.displayInputSeen = waitForDisplayInput(1);
}

// A desktop window has no live region, and the desktop keeps its motion.
void backendAnnounce(const std::string& /*text*/) {}

bool backendReducedMotion() { return false; }

std::string backendWindowTitle() { return SDL_GetWindowTitle(platform.sdl); }

void backendSetWindowIcon(const GfxImage& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  for (int32_t y = 0; y < icon.height; ++y) {
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                icon.pixels.data() + static_cast<size_t>(y) * icon.width, static_cast<size_t>(icon.width) * 4);
  }
  SDL_SetWindowIcon(platform.sdl, surface);
  SDL_FreeSurface(surface);
}
