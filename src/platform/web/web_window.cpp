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
#include "platform/web/page_input.h"
#include "platform/web/web_keys.h"

namespace {

// The browser backend's own state for the window, apart from the core's.
struct PagePlatform {
  bool open = false;
  int32_t width = 0;
  int32_t height = 0;
  std::thread::id thread;
  std::string title;
  std::vector<uint32_t> rgba;  // the frame as the canvas takes it
  bool shownOnce = false;
  PageInput input;
};

PageEventRing events;
PagePlatform platform;
CanvasFrame canvasFrame;
std::atomic<bool> reducedMotion{false};

void post(const PageEvent& event) {
  // The game's thread may be idle, waiting for just this (backendIdleUntil).
  if (postPageEvent(events, event)) emscripten_futex_wake(&events.written, 1);
}

}  // namespace

// ---- Called by the page, on the browser's main thread -------------------------

// A DOM key event by its code ("F1", "Escape", "KeyA"); returns 1 when the
// game reads that key, so the page keeps the browser from acting on it too,
// and 0 for a key the browser may have.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t webKey(const char* code, int32_t down) {
  const int32_t scancode = pcScancodeForDomCode(code);
  if (scancode <= 0) return 0;
  post({PageEventKind::Key, scancode, down != 0, 0, 0});
  return inputKeyAskedAbout(scancode) ? 1 : 0;
}

// A key by its set 1 number, from the page's touch controls.
extern "C" EMSCRIPTEN_KEEPALIVE void webScancodeKey(int32_t scancode, int32_t down) {
  if (scancode > 0 && scancode < 128) post({PageEventKind::Key, scancode, down != 0, 0, 0});
}

// Whether the page's prefers-reduced-motion matches, now and on every change.
extern "C" EMSCRIPTEN_KEEPALIVE void webReducedMotion(int32_t reduced) { reducedMotion.store(reduced != 0); }

// The pointer in frame pixels, whether the left button (or a finger) is
// down, and whether it is over the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void webPointer(int32_t x, int32_t y, int32_t held, int32_t over) {
  post({PageEventKind::Pointer, x, y, held != 0, over != 0});
}

extern "C" EMSCRIPTEN_KEEPALIVE void webWheel(int32_t steps) { post({PageEventKind::Wheel, steps, 0, 0, 0}); }

extern "C" EMSCRIPTEN_KEEPALIVE void webFocus(int32_t focused) { post({PageEventKind::Focus, focused != 0, 0, 0, 0}); }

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
  platform.input.width = width;
  platform.input.height = height;
  platform.input.pointer = PagePointer{};
  platform.input.wheel = 0;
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

void backendPumpEvents() {
  if (!platform.open || std::this_thread::get_id() != platform.thread) return;
  if (pageInputWaiting(events, platform.input)) takePageInput(events, platform.input, PageClock::now());
}

// Between two passes of the loop nothing the game reads can change but what
// the page sends and the end of a short press: the game's thread sleeps
// until one of those or the next tick, and the page wakes it as it queues an
// event. (Polling every millisecond, as the desktop does, costs a browser
// several times the CPU of drawing the frames.)
void backendIdleUntil(double dueSeconds) {
  constexpr double kLongestIdleMs = 100.0;
  const uint32_t queued = events.written.load(std::memory_order_acquire);
  const double dueMs = std::min((dueSeconds - clockSeconds()) * 1000.0, kLongestIdleMs);
  const double wait = takePageInputBeforeIdle(events, platform.input, PageClock::now(), dueMs);
  if (wait > 0.0) emscripten_futex_wait(&events.written, queued, wait);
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
