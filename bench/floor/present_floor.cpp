// The floor a frame of the game is measured against: a minimal SDL program
// that opens the window the way the game does (same hints, flags, surface
// upload), at the game's size or at the size of the scaled window being
// measured, and presents plain black frames of the window's whole size at 60
// a second, paced like the game's loop: a frame when one is due, otherwise a
// 1 ms sleep, with the events read on every pass. Prints its processor use
// in the same form as torvel-measure.
//
//   bench_present_floor [SECONDS [SETTLE_SECONDS [WINDOW]]]
//     defaults 20, 1 and 800x600; WINDOW is WIDTHxHEIGHT or "full" (full
//     screen on the desktop's size, which needs a window manager)
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "window_asked.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

SDL_Window* openWindow(const WindowAsked& asked) {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
  const bool ownSize = asked.width <= 0 || asked.height <= 0;
  return SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ownSize ? 800 : asked.width,
                          ownSize ? 600 : asked.height,
                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP |
                              (asked.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const double settle = argc > 2 ? std::atof(argv[2]) : 1.0;
  WindowAsked asked;
  if (argc > 3 && !readWindowAsked(argv[3], asked)) {
    std::fprintf(stderr, "present floor: WINDOW is WIDTHxHEIGHT or full, not %s\n", argv[3]);
    return 2;
  }
  SDL_Window* window = openWindow(asked);
  if (!window || !SDL_GetWindowSurface(window)) {
    std::fprintf(stderr, "present floor: no window: %s\n", SDL_GetError());
    return 1;
  }
  const Clock::time_point started = Clock::now();
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  Clock::time_point nextDue = started;
  Clock::time_point measuredFrom{};
  double cpuFrom = 0.0;
  long long frames = 0;
  bool measuring = false;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (!measuring && since(started) >= settle) {
      measuring = true;
      measuredFrom = Clock::now();
      cpuFrom = cpuSeconds();
      frames = 0;
    }
    if (measuring && since(measuredFrom) >= seconds) break;
    const Clock::time_point now = Clock::now();
    if (now > nextDue) {
      nextDue = now + interval;
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (SDL_UpdateWindowSurface(window) == 0) ++frames;
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  const double wall = since(measuredFrom);
  int shownWidth = 0;
  int shownHeight = 0;
  SDL_GetWindowSize(window, &shownWidth, &shownHeight);
  std::printf("floor: %.1f s, %lld frames, %.2f frames/s, CPU %.1f %% of one core\n", wall, frames,
              static_cast<double>(frames) / wall, 100.0 * (cpuSeconds() - cpuFrom) / wall);
  std::printf("floor window: %dx%d\n", shownWidth, shownHeight);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
