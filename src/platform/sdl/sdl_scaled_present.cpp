#include "platform/sdl/sdl_scaled_present.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_surface_layout.h"

namespace {

// What the window's surface holds, so a present scales only what changed.
struct ScaledWindow {
  FrameFit fit = FrameFit::WholeSteps;
  // The surface drawn into and its pixels: SDL makes a new one when the size
  // changes, which then holds nothing of ours. The surfaces drawn into carry
  // this record's address as their user data, so a new one is known even
  // where an old one was.
  const SDL_Surface* surface = nullptr;
  const void* surfacePixels = nullptr;
  FrameScaler scaler;
  bool current = false;          // the surface shows the last frame, bars included
  std::vector<GfxRect> written;  // what the frame's drawing wrote, each area once
  std::vector<GfxRect> areas;    // the window areas that read them
  std::vector<SDL_Rect> updates;
};

ScaledWindow scaled;

// The timing's counters: written by the presenting thread, read by any.
struct TimingCounters {
  std::atomic<bool> on{false};
  std::atomic<int64_t> nanoseconds{0};
  std::atomic<int64_t> frames{0};
  std::atomic<int64_t> windowPixels{0};
};

TimingCounters timing;

int64_t threadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Below 1x (or on an unusual surface) SDL shrinks the frame: smoothly when
// the layouts match, else with its converting copy.
bool stretchWithSdl(SDL_Window* window, SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height,
                    const FrameView& view, bool sameLayout) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
      sameLayout ? screen->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  if (!source) return false;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_Rect target{view.x, view.y, view.width, view.height};
  const bool ok = (sameLayout && view.width < width ? SDL_SoftStretchLinear(source, nullptr, screen, &target)
                                                    : SDL_BlitScaled(source, nullptr, screen, &target)) == 0;
  SDL_FreeSurface(source);
  return ok && SDL_UpdateWindowSurface(window) == 0;
}

bool sameScaler(const FrameScaler& scaler, int32_t width, int32_t height, const SDL_Surface* screen,
                const FrameView& view) {
  return scaler.frameWidth == width && scaler.frameHeight == height && scaler.windowWidth == screen->w &&
         scaler.windowHeight == screen->h && scaler.view.x == view.x && scaler.view.y == view.y &&
         scaler.view.width == view.width && scaler.view.height == view.height;
}

// The frame scaled onto the surface, all of it or only what changed since the
// last time; the display is told which rectangles to show again.
bool drawScaled(SDL_Window* window, SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height,
                const FrameView& view, const FrameChanges& changed) {
  const bool whole = changed.all || !scaled.current || scaled.surface != screen ||
                     scaled.surfacePixels != screen->pixels || screen->userdata != &scaled ||
                     !sameScaler(scaled.scaler, width, height, screen, view);
  if (whole && !sameScaler(scaled.scaler, width, height, screen, view)) {
    scaled.scaler = makeFrameScaler(width, height, view, screen->w, screen->h);
  }
  scaled.current = false;
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
  auto* windowPixels = static_cast<uint32_t*>(screen->pixels);
  scaled.updates.clear();
  if (whole) {
    drawScaledFrame(scaled.scaler, pixels, windowPixels, screen->pitch);
  } else {
    // What was written is scaled again, each area once (the same area is
    // often written more than once), areas close together as one. Looking
    // first for what differs from the last frame would read a second copy
    // of the frame, which costs about what the few unchanged pixels it
    // spares would.
    scaled.written = changed.areas;
    joinNearbyAreas(scaled.written);
    const bool timed = timing.on.load(std::memory_order_relaxed);
    const int64_t startedAt = timed ? threadNanoseconds() : 0;
    int64_t pixelsWritten = 0;
    scaled.areas.clear();
    for (const GfxRect& written : scaled.written) scaled.areas.push_back(windowAreaOf(scaled.scaler, written));
    // Each area's first rows are asked for two areas before it is written.
    constexpr size_t kAreasAhead = 2;
    for (size_t i = 0; i < kAreasAhead && i < scaled.areas.size(); ++i)
      prefetchFrameArea(scaled.scaler, pixels, scaled.areas[i], windowPixels, screen->pitch);
    for (size_t i = 0; i < scaled.areas.size(); ++i) {
      if (i + kAreasAhead < scaled.areas.size())
        prefetchFrameArea(scaled.scaler, pixels, scaled.areas[i + kAreasAhead], windowPixels, screen->pitch);
      const GfxRect& area = scaled.areas[i];
      scaleFrameArea(scaled.scaler, pixels, area, windowPixels, screen->pitch);
      scaled.updates.push_back(SDL_Rect{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1});
      pixelsWritten += int64_t{area.x2 - area.x1 + 1} * (area.y2 - area.y1 + 1);
    }
    if (timed) {
      timing.nanoseconds += threadNanoseconds() - startedAt;
      timing.frames += 1;
      timing.windowPixels += pixelsWritten;
    }
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  scaled.surface = screen;
  scaled.surfacePixels = screen->pixels;
  screen->userdata = &scaled;
  // An unchanged frame is already on the display.
  if (!whole && scaled.updates.empty()) {
    scaled.current = true;
    return true;
  }
  const int shown = whole ? SDL_UpdateWindowSurface(window)
                          : SDL_UpdateWindowSurfaceRects(window, scaled.updates.data(),
                                                         static_cast<int>(scaled.updates.size()));
  // What did not reach the display is put there whole next time.
  scaled.current = shown == 0;
  return scaled.current;
}

}  // namespace

FrameView shownFrameView(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight) {
  return fitFrame(frameWidth, frameHeight, windowWidth, windowHeight, scaled.fit);
}

bool presentScaled(SDL_Window* window, SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height,
                   const FrameChanges& changed) {
  const FrameView view = shownFrameView(width, height, screen->w, screen->h);
  if (view.width <= 0 || view.height <= 0) return false;
  const bool sameLayout = holdsFramePixels(*screen);
  if (sameLayout && view.width >= width && view.height >= height) {
    return drawScaled(window, screen, pixels, width, height, view, changed);
  }
  scaled.current = false;
  return stretchWithSdl(window, screen, pixels, width, height, view, sameLayout);
}

void startScaledPresentTiming() {
  timing.nanoseconds = 0;
  timing.frames = 0;
  timing.windowPixels = 0;
  timing.on = true;
}

ScaledPresentTiming scaledPresentTiming() {
  ScaledPresentTiming taken;
  taken.seconds = static_cast<double>(timing.nanoseconds.load()) * 1e-9;
  taken.frames = timing.frames.load();
  taken.windowPixels = timing.windowPixels.load();
  return taken;
}

void backendSetWholeScaleSteps(bool wholeSteps) {
  scaled.fit = wholeSteps ? FrameFit::WholeSteps : FrameFit::AsLargeAsFits;
}
