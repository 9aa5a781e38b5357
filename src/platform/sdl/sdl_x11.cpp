// Xlib's handler for a broken display connection, the one thing SDL offers no
// hook for. Its default prints a terse line and exits, and SDL's window
// teardown in the exit handlers then waits for ever for the dead server.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> lost{false};
Display* watched = nullptr;

// Xlib calls exit(1) once this returns. A second failure (a call on the dead
// connection during exit, or on another thread) ends the process at once.
int onDisplayLost(Display* /*display*/) {
  if (lost.exchange(true)) _exit(1);
  static const char message[] = "torvel-slots: the display went away\n";
  if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {
    // Nowhere left to say it.
  }
  return 0;
}

}  // namespace

void endGameWhenDisplayDies() { XSetIOErrorHandler(onDisplayLost); }

bool displayConnectionLost() { return lost.load(); }

void watchDisplayInput(SDL_Window* window) {
  watched = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) watched = info.info.x11.display;
}

bool displayInputWaiting() {
  if (!watched || lost.load()) return false;
  if (XEventsQueued(watched, QueuedAlready) > 0) return true;
  pollfd ready{ConnectionNumber(watched), POLLIN, 0};
  return poll(&ready, 1, 0) > 0;
}
