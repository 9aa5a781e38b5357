// What SDL leaves to the game under X11, through Xlib on SDL's own
// connection: a broken display connection (Xlib's default handler prints a
// terse line and exits, and SDL's window teardown in the exit handlers then
// waits for ever for the dead server), input waiting on the connection, and
// full screen without SDL's wait for a window manager's answer.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

bool displayInputWatched() { return watched && !lost.load(); }

bool displayEventsQueued() { return displayInputWatched() && XEventsQueued(watched, QueuedAlready) > 0; }

bool waitForDisplayInput(int milliseconds) {
  if (!displayInputWatched()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return false;
  }
  pollfd ready{ConnectionNumber(watched), POLLIN, 0};
  return poll(&ready, 1, milliseconds) > 0;
}

namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
  Window root = 0;
};

X11Window x11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (lost.load() || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  X11Window x{info.info.x11.display, info.info.x11.window, 0};
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes)) return {};
  x.root = attributes.root;
  return x;
}

bool errorCaught = false;

int catchError(Display* /*display*/, XErrorEvent* /*error*/) {
  errorCaught = true;
  return 0;
}

// Xlib's default error handler ends the process: asking about windows of
// other clients, which may be gone, needs one that only notes the error.
class ErrorsCaught {
 public:
  explicit ErrorsCaught(Display* display) : display_(display) {
    XSync(display_, False);
    errorCaught = false;
    previous_ = XSetErrorHandler(catchError);
  }
  ~ErrorsCaught() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  bool any() {
    XSync(display_, False);
    return errorCaught;
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

std::vector<unsigned long> longsProperty(Display* display, Window window, Atom name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, name, 0, 64, False, type, &actualType, &format, &count, &after, &data) ==
          Success &&
      data) {
    // Xlib hands 32-bit items over as longs.
    if (actualType == type && format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
  const X11Window x = x11Of(window);
  if (!x.display) return false;
  // A running manager names a window of its own on the root, which names
  // itself back; one that died leaves the root's name pointing at nothing.
  ErrorsCaught errors(x.display);
  const Atom check = atom(x.display, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<unsigned long> named = longsProperty(x.display, x.root, check, XA_WINDOW);
  if (named.size() != 1 || named[0] == 0) return false;
  const std::vector<unsigned long> back = longsProperty(x.display, named[0], check, XA_WINDOW);
  return !errors.any() && back.size() == 1 && back[0] == named[0];
}

bool windowArea(SDL_Window* window, SDL_Rect& area) {
  const X11Window x = x11Of(window);
  if (!x.display) return false;
  Window root = 0;
  Window child = 0;
  int x0 = 0;
  int y0 = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(x.display, x.window, &root, &x0, &y0, &width, &height, &border, &depth)) return false;
  if (!XTranslateCoordinates(x.display, x.window, root, 0, 0, &x0, &y0, &child)) return false;
  area = SDL_Rect{x0, y0, static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool fullScreenStateSet(SDL_Window* window) {
  const X11Window x = x11Of(window);
  if (!x.display) return false;
  const Atom full = atom(x.display, "_NET_WM_STATE_FULLSCREEN");
  for (unsigned long state : longsProperty(x.display, x.window, atom(x.display, "_NET_WM_STATE"), XA_ATOM))
    if (state == full) return true;
  return false;
}

void askFullScreen(SDL_Window* window, bool on) {
  const X11Window x = x11Of(window);
  if (!x.display) return;
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = x.window;
  ask.xclient.message_type = atom(x.display, "_NET_WM_STATE");
  ask.xclient.format = 32;
  ask.xclient.data.l[0] = on ? 1 : 0;  // add, remove
  ask.xclient.data.l[1] = static_cast<long>(atom(x.display, "_NET_WM_STATE_FULLSCREEN"));
  ask.xclient.data.l[3] = 1;  // from an application
  XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  XFlush(x.display);
}

void dropFullScreenState(SDL_Window* window) {
  const X11Window x = x11Of(window);
  if (!x.display) return;
  const Atom stateName = atom(x.display, "_NET_WM_STATE");
  const Atom full = atom(x.display, "_NET_WM_STATE_FULLSCREEN");
  std::vector<unsigned long> states = longsProperty(x.display, x.window, stateName, XA_ATOM);
  std::vector<unsigned long> kept;
  for (unsigned long state : states)
    if (state != full) kept.push_back(state);
  if (kept.size() == states.size()) return;
  XChangeProperty(x.display, x.window, stateName, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kept.data()), static_cast<int>(kept.size()));
  XFlush(x.display);
}

void placeWindow(SDL_Window* window, const SDL_Rect& area) {
  const X11Window x = x11Of(window);
  if (!x.display) return;
  XMoveResizeWindow(x.display, x.window, area.x, area.y, static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
  if (area.x == 0 && area.y == 0) XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}
