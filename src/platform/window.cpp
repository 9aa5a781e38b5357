// The window as the drawing operations see it: our own 32-bit frame, the
// nestable frame lock and the title. The backend shows the frame.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"

namespace {

constexpr size_t kTitleLimit = 127;

// The window as the platform core keeps it, whatever the backend: shared by
// the drawing operations, the frame lock and the input queries.
struct WindowCore {
  GfxImage surface;
  // Where the surface's pixels are: the display's buffer when its layout is
  // ours (no copy before presenting), else surface.pixels.
  uint32_t* pixels = nullptr;
  std::vector<GfxRect> damage;  // written since gfxTakeWindowDamage
  bool damagedAll = true;
  int64_t epoch = 0;  // counts the times the window's pixels were lost
  FrameChanges unpresented;     // written since the last present, direct writes too
  std::string title;
  std::string error;
  int lockDepth = 0;
  bool exitHookRegistered = false;
  bool wholeScaleSteps = true;  // how a larger window shows the frame
};

WindowCore core;
std::atomic<bool> windowOpen{false};
std::atomic<int64_t> presents{0};

// Keeps at most 127 bytes without cutting a UTF-8 sequence in two.
std::string clippedTitle(const std::string& title) {
  if (title.size() <= kTitleLimit) return title;
  size_t end = kTitleLimit;
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
  return title.substr(0, end);
}

}  // namespace

GfxImage* windowSurface() { return windowOpen.load() ? &core.surface : nullptr; }

uint32_t* imagePixels(GfxImage& image) {
  return &image == &core.surface && core.pixels ? core.pixels : image.pixels.data();
}

const uint32_t* imagePixels(const GfxImage& image) {
  return &image == &core.surface && core.pixels ? core.pixels : image.pixels.data();
}

namespace {

// More rectangles than this between two frames count as the whole window.
constexpr size_t kDamageLimit = 4096;

void damageAll() {
  core.damage.clear();
  core.damagedAll = true;
  core.unpresented.areas.clear();
  core.unpresented.all = true;
}

void noteUnpresented(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  FrameChanges& changes = core.unpresented;
  if (changes.all) return;
  if (changes.areas.size() >= kDamageLimit) {
    changes.areas.clear();
    changes.all = true;
    return;
  }
  changes.areas.push_back(GfxRect{static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
                                  static_cast<int32_t>(y2), false});
}

// Nothing the window held can be relied on: a new epoch.
void losePixels() {
  ++core.epoch;
  damageAll();
}

// Picks up the display's buffer again; it changes only when the window's
// size did. A frame kept in our own vector moves along with it.
void followFrameBuffer() {
  uint32_t* own = core.surface.pixels.data();
  bool lost = false;
  uint32_t* display = backendBeginFrame(core.surface.width, core.surface.height, lost);
  uint32_t* now = display ? display : own;
  // A display that dropped what it showed is drawn whole, wherever the frame lives.
  if (lost) losePixels();
  if (now == core.pixels) return;
  if (core.pixels == own) std::copy(core.surface.pixels.begin(), core.surface.pixels.end(), now);
  else losePixels();  // the display's old buffer is gone, and what it held
  core.pixels = now;
}

}  // namespace

int gfxOpenWindow(int32_t width, int32_t height, int32_t /*bitsPerPixel*/, int32_t /*pages*/, bool /*fullScreen*/,
                  bool onTop, int32_t /*refreshRate*/) {
  if (windowOpen.load()) return 1;
  if (width <= 0 || height <= 0 || int64_t{width} * height > (int64_t{1} << 26)) {
    core.error = "window size out of range";
    return 0;
  }
  if (!backendOpenWindow(width, height, onTop, core.title, core.error)) return 0;
  backendSetWholeScaleSteps(core.wholeScaleSteps);
  core.surface.width = width;
  core.surface.height = height;
  core.surface.pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  core.pixels = core.surface.pixels.data();
  followFrameBuffer();
  losePixels();
  core.lockDepth = 0;
  windowOpen.store(true);
  inputSetPump(backendPumpEvents);
  if (!core.exitHookRegistered) {
    core.exitHookRegistered = true;
    std::atexit(gfxCloseWindow);
  }
  return 1;
}

void gfxSetTitle(const std::string& title) {
  core.title = clippedTitle(title);
  if (windowOpen.load()) backendSetTitle(core.title);
}

void gfxSetWindowIcon(const GfxImage& icon) {
  if (!windowOpen.load() || icon.width <= 0 || icon.height <= 0) return;
  GfxImage shown = icon;
  for (uint32_t& pixel : shown.pixels) {
    pixel = (pixel & 0xFFFFFFu) == (kKeyColour & 0xFFFFFFu) ? 0 : pixel | 0xFF000000u;
  }
  backendSetWindowIcon(shown);
}

std::string gfxWindowTitle() {
  if (!windowOpen.load()) return core.title;
  return backendWindowTitle();
}

void gfxCloseWindow() {
  if (!windowOpen.load()) return;
  inputSetPump(nullptr);
  windowOpen.store(false);
  backendCloseWindow();
  inputReleaseDeviceKeys();
  inputSetDeviceMouse(GfxMouseState{});
  core.pixels = nullptr;
  core.surface.pixels.clear();
  core.surface.pixels.shrink_to_fit();
  core.surface.width = 0;
  core.surface.height = 0;
}

std::string gfxWindowError() { return core.error; }

void gfxLock() {
  if (!windowOpen.load()) return;
  if (core.lockDepth++ == 0) followFrameBuffer();
}

void gfxUnlock(int32_t firstRow, int32_t lastRow) {
  if (!windowOpen.load() || core.lockDepth == 0) return;
  if (--core.lockDepth > 0) return;
  if (backendPresent(core.surface, core.pixels, firstRow, lastRow, core.unpresented)) {
    presents.fetch_add(1);
    core.unpresented.areas.clear();
    core.unpresented.all = false;
  }
  inputPump();
}

int64_t gfxPresentCount() { return presents.load(); }

void gfxWindowState(int32_t& width, int32_t& height, bool& fullScreen) {
  width = 0;
  height = 0;
  fullScreen = false;
  if (windowOpen.load()) backendWindowState(width, height, fullScreen);
}

void gfxSetWindowSize(int32_t width, int32_t height) {
  if (windowOpen.load() && width > 0 && height > 0) backendSetWindowSize(width, height);
}

void gfxSetKeptOnTop(bool onTop) {
  if (windowOpen.load()) backendSetKeptOnTop(onTop);
}

void gfxToggleFullScreen() {
  if (windowOpen.load()) backendToggleFullScreen();
}

void idleUntil(double dueSeconds) {
  if (windowOpen.load()) backendIdleUntil(dueSeconds);
  else sleepMs(1);
}

void gfxAnnounce(const std::string& text) {
  if (windowOpen.load()) backendAnnounce(text);
}

bool gfxReducedMotion() { return backendReducedMotion(); }
void gfxSetWholeScaleSteps(bool wholeSteps) {
  core.wholeScaleSteps = wholeSteps;
  if (windowOpen.load()) backendSetWholeScaleSteps(wholeSteps);
}

bool gfxWholeScaleSteps() { return core.wholeScaleSteps; }

void noteImageWritten(const GfxImage& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (&image != &core.surface) return;
  noteUnpresented(x1, y1, x2, y2);
  if (core.damagedAll) return;
  if (core.damage.size() >= kDamageLimit) {
    damageAll();
    return;
  }
  core.damage.push_back(GfxRect{static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
                                  static_cast<int32_t>(y2), false});
}

int64_t gfxWindowEpoch() { return core.epoch; }

void gfxTakeWindowDamage(std::vector<GfxRect>& rects) {
  if (!windowOpen.load()) return;
  if (core.damagedAll) {
    rects.push_back(GfxRect{0, 0, core.surface.width - 1, core.surface.height - 1, false});
  } else {
    rects.insert(rects.end(), core.damage.begin(), core.damage.end());
  }
  core.damage.clear();
  core.damagedAll = false;
}
