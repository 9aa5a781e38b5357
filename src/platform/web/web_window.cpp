// The browser window backend: the page's canvas shows our frame, and the
// page's key, pointer and focus events reach the input state. The game runs
// on a worker thread; the page calls the exported web* functions on the
// browser's main thread, which only queue the events for the game's pump.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/platform_input.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/web_keys.h"

namespace {

constexpr auto kShortestPress = std::chrono::milliseconds(30);

enum class EventKind : int32_t { Key, Pointer, Wheel, Focus };

struct WebEvent {
  EventKind kind = EventKind::Key;
  int32_t a = 0;  // key: scancode; pointer: x; wheel: steps; focus: 1 or 0
  int32_t b = 0;  // key: down; pointer: y
  int32_t c = 0;  // pointer: left button held
  int32_t d = 0;  // pointer: over the canvas
};

// One writer (the page's thread), one reader (the game's pump); a full ring
// drops the newest event rather than wait on the page's thread.
struct EventRing {
  static constexpr uint32_t kSize = 1024;
  std::array<WebEvent, kSize> slots;
  std::atomic<uint32_t> written{0};
  std::atomic<uint32_t> read{0};
};

struct Pointer {
  int32_t x = -1;
  int32_t y = -1;
  bool held = false;
  bool over = false;
};

// The browser backend's own state for the window, apart from the core's.
struct PagePlatform {
  bool open = false;
  int32_t width = 0;
  int32_t height = 0;
  std::thread::id thread;
  std::string title;
  std::vector<uint32_t> rgba;  // the frame as the canvas takes it
  bool shownOnce = false;
  Pointer pointer;
  bool focused = true;
  int32_t wheel = 0;
  std::chrono::steady_clock::time_point lastPump{};
  // A tap shorter than kShortestPress still shows as held that long, so the
  // game's loop sees it whatever moment it samples.
  std::array<std::chrono::steady_clock::time_point, 128> keyDownAt{};
  std::vector<std::pair<int32_t, std::chrono::steady_clock::time_point>> releases;
  Pointer press;
  std::chrono::steady_clock::time_point pressedAt{};
};

EventRing events;
PagePlatform platform;
CanvasFrame canvasFrame;
std::atomic<bool> reducedMotion{false};

void post(const WebEvent& event) {
  const uint32_t at = events.written.load(std::memory_order_relaxed);
  if (at - events.read.load(std::memory_order_acquire) >= EventRing::kSize) return;
  events.slots[at % EventRing::kSize] = event;
  events.written.store(at + 1, std::memory_order_release);
  // The game's thread may be idle, waiting for just this (backendIdleUntil).
  emscripten_futex_wake(&events.written, 1);
}

GfxMouseState mouseFrom(const Pointer& p) {
  GfxMouseState state;
  if (!platform.focused || !p.over || p.x < 0 || p.y < 0 || p.x >= platform.width || p.y >= platform.height) return state;
  state.x = p.x;
  state.y = p.y;
  state.wheel = platform.wheel;
  state.buttons = p.held ? 1 : 0;
  state.clip = 0;
  return state;
}

}  // namespace

// ---- Called by the page, on the browser's main thread -------------------------

// A DOM key event by its code ("F1", "Escape", "KeyA"); returns 1 when the
// game reads that key, so the page keeps the browser from acting on it too,
// and 0 for a key the browser may have.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t webKey(const char* code, int32_t down) {
  const int32_t scancode = pcScancodeForDomCode(code);
  if (scancode <= 0) return 0;
  post({EventKind::Key, scancode, down != 0, 0, 0});
  return inputKeyAskedAbout(scancode) ? 1 : 0;
}

// A key by its set 1 number, from the page's touch controls.
extern "C" EMSCRIPTEN_KEEPALIVE void webScancodeKey(int32_t scancode, int32_t down) {
  if (scancode > 0 && scancode < 128) post({EventKind::Key, scancode, down != 0, 0, 0});
}

// Whether the page's prefers-reduced-motion matches, now and on every change.
extern "C" EMSCRIPTEN_KEEPALIVE void webReducedMotion(int32_t reduced) { reducedMotion.store(reduced != 0); }

// The pointer in frame pixels, whether the left button (or a finger) is
// down, and whether it is over the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void webPointer(int32_t x, int32_t y, int32_t held, int32_t over) {
  post({EventKind::Pointer, x, y, held != 0, over != 0});
}

extern "C" EMSCRIPTEN_KEEPALIVE void webWheel(int32_t steps) { post({EventKind::Wheel, steps, 0, 0, 0}); }

extern "C" EMSCRIPTEN_KEEPALIVE void webFocus(int32_t focused) { post({EventKind::Focus, focused != 0, 0, 0, 0}); }

// ---- What the platform layer asks of a backend ---------------------------------

bool backendOpenWindow(int32_t width, int32_t height, bool /*onTop*/, const std::string& title, std::string& error) {
  platform.rgba.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  const int opened = MAIN_THREAD_EM_ASM_INT(
      {
        if (typeof torvelPage === 'undefined') return 0;
        document.title = UTF8ToString($2);
        return torvelPage.openWindow($0, $1, $3, $4, $5);
      },
      width, height, title.c_str(), platform.rgba.data(), &canvasFrame, sizeof(CanvasFrame) / 4);
  if (!opened) {
    error = "the page has no canvas for the game";
    return false;
  }
  platform.open = true;
  platform.width = width;
  platform.height = height;
  platform.title = title;
  platform.thread = std::this_thread::get_id();
  platform.shownOnce = false;
  platform.pointer = Pointer{};
  platform.wheel = 0;
  return true;
}

void backendCloseWindow() { platform.open = false; }

// The canvas takes bytes in another order: the frame is drawn in our own
// buffer, which nothing else writes, and converted as it is shown.
uint32_t* backendBeginFrame(int32_t /*width*/, int32_t /*height*/, bool& contentsLost) {
  contentsLost = false;
  return nullptr;
}

// What changed goes into the canvas's bytes, and the page copies it at its
// next animation frame: the game never waits for the page's thread, only,
// rarely, for the few microseconds of a copy, so every frame shows whole.
bool backendPresent(const GfxImage& frame, const uint32_t* pixels, int32_t firstRow, int32_t lastRow,
                    const FrameChanges& changed) {
  if (!platform.open || frame.width != platform.width || frame.height != platform.height) return false;
  if (firstRow == -1 && lastRow == -1) {
    firstRow = 0;
    lastRow = frame.height - 1;
  }
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, frame.height - 1);
  if (firstRow > lastRow) return false;
  for (int32_t was = kCanvasFree; !canvasFrame.holder.compare_exchange_weak(was, kCanvasWriting); was = kCanvasFree) {
    if (was == kCanvasCopying) emscripten_futex_wait(&canvasFrame.holder, kCanvasCopying, 1.0);
  }
  const auto show = [&](GfxRect area) {
    area.x1 = std::max(area.x1, 0);
    area.x2 = std::min(area.x2, frame.width - 1);
    area.y1 = std::max(area.y1, firstRow);
    area.y2 = std::min(area.y2, lastRow);
    if (area.y1 > area.y2 || area.x1 > area.x2) return;
    copyToCanvas(pixels, platform.rgba.data(), frame.width, area);
    addCanvasBox(canvasFrame, area);
  };
  if (changed.all) {
    show(GfxRect{0, 0, frame.width - 1, frame.height - 1, false});
  } else {
    for (const GfxRect& area : changed.areas) show(area);
  }
  canvasFrame.presented.fetch_add(1);
  canvasFrame.holder.store(kCanvasFree);
  // The first frame is shown at once, not at the page's next animation frame.
  if (!platform.shownOnce) MAIN_THREAD_ASYNC_EM_ASM({ torvelPage.showFrame(); });
  platform.shownOnce = true;
  return true;
}

// Input is polled about 1000 times a second; draining the page's events once
// a millisecond is plenty.
void backendPumpEvents() {
  if (!platform.open || std::this_thread::get_id() != platform.thread) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - platform.lastPump < std::chrono::milliseconds(1)) return;
  platform.lastPump = now;
  for (auto due = platform.releases.begin(); due != platform.releases.end();) {
    if (now < due->second) {
      ++due;
      continue;
    }
    inputSetDeviceKey(due->first, false);
    due = platform.releases.erase(due);
  }
  const uint32_t end = events.written.load(std::memory_order_acquire);
  for (uint32_t at = events.read.load(std::memory_order_relaxed); at != end; ++at) {
    const WebEvent& e = events.slots[at % EventRing::kSize];
    switch (e.kind) {
      case EventKind::Key:
        if (e.b) {
          platform.releases.erase(std::remove_if(platform.releases.begin(), platform.releases.end(),
                                               [&](const auto& r) { return r.first == e.a; }),
                                platform.releases.end());
          platform.keyDownAt[e.a] = now;
          inputSetDeviceKey(e.a, true);
        } else {
          platform.releases.emplace_back(e.a, platform.keyDownAt[e.a] + kShortestPress);
        }
        break;
      case EventKind::Pointer:
        if (e.c && !platform.pointer.held) {
          platform.press = Pointer{e.a, e.b, true, e.d != 0};
          platform.pressedAt = now;
        }
        platform.pointer = Pointer{e.a, e.b, e.c != 0, e.d != 0};
        break;
      case EventKind::Wheel:
        platform.wheel += e.a;
        break;
      case EventKind::Focus:
        platform.focused = e.a != 0;
        if (!platform.focused) {
          platform.releases.clear();
          inputReleaseDeviceKeys();
        }
        break;
    }
  }
  events.read.store(end, std::memory_order_release);
  const bool pressing = now - platform.pressedAt < kShortestPress && !platform.pointer.held;
  inputSetDeviceMouse(mouseFrom(pressing ? platform.press : platform.pointer));
}

// Between two passes of the loop nothing the game reads can change but what
// the page sends and the end of a short press: the game's thread sleeps
// until one of those or the next tick, and the page wakes it as it queues an
// event. (Polling every millisecond, as the desktop does, costs a browser
// several times the CPU of drawing the frames.)
void backendIdleUntil(double dueSeconds) {
  using Clock = std::chrono::steady_clock;
  constexpr double kLongestIdleMs = 100.0;
  backendPumpEvents();
  const auto now = Clock::now();
  const auto msUntil = [&](Clock::time_point at) { return std::chrono::duration<double, std::milli>(at - now).count(); };
  double wait = std::min((dueSeconds - clockSeconds()) * 1000.0, kLongestIdleMs);
  for (const auto& release : platform.releases) wait = std::min(wait, msUntil(release.second));
  const double pressEnds = msUntil(platform.pressedAt + kShortestPress);
  if (!platform.pointer.held && pressEnds > 0.0) wait = std::min(wait, pressEnds);
  const uint32_t queued = events.written.load(std::memory_order_acquire);
  if (wait <= 0.0 || queued != events.read.load(std::memory_order_relaxed)) return;
  emscripten_futex_wait(&events.written, queued, wait);
}

void backendSetTitle(const std::string& title) {
  platform.title = title;
  MAIN_THREAD_EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}

std::string backendWindowTitle() {
  char* shown = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({ return allocateUTF8(document.title); }));
  if (shown == nullptr) return platform.title;
  std::string title = shown;
  free(shown);
  return title;
}

// The page's tab shows the page's own icon; the canvas has none.
void backendSetWindowIcon(const GfxImage& /*icon*/) {}
// The page's live region reads it out; waits for the page's thread, which
// copies the text.
void backendAnnounce(const std::string& text) {
  MAIN_THREAD_EM_ASM({ torvelPage.announce(UTF8ToString($0)); }, text.c_str());
}

bool backendReducedMotion() { return reducedMotion.load(); }

// The whole page goes full screen, so the canvas keeps its shape and its
// crisp scale there. Browsers allow it only soon after a key press or click,
// which is what asks for it.
void backendToggleFullScreen() {
  MAIN_THREAD_ASYNC_EM_ASM({ torvelPage.toggleFullScreen(); });
}

// The page sizes its canvas itself (page.js fit): by whole steps, whatever
// is asked here, until the page learns to scale between them.
void backendSetWholeScaleSteps(bool /*wholeSteps*/) {}
