// Xlib's handler for a broken display connection, the one thing SDL offers no
// hook for. Its default prints a terse line and exits, and SDL's window
// teardown in the exit handlers then waits for ever for the dead server.
#include "platform/sdl/sdl_x11.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> lost{false};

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
