// What SDL leaves to the game under X11: a display connection that dies,
// input waiting on it, and full screen where SDL would wait for a window
// manager's answer. All but the first on the main thread only; each is
// harmless (false, nothing done) for a window that is not an X11 one.
#pragma once

#include <SDL_rect.h>

// From now on a connection to the X display that dies ends the game: one
// line on stderr, then exit status 1 through the usual exit handlers.
void endGameWhenDisplayDies();
// True once the connection to the display died; nothing may wait on it then.
bool displayConnectionLost();

struct SDL_Window;
// From now on the two below look at window's X connection; nullptr (or a
// window of another video driver) stops them.
void watchDisplayInput(SDL_Window* window);
// True when Xlib holds events read from the watched connection and not yet
// taken. Never blocks, asks the system nothing; main thread only.
bool displayEventsQueued();
// Waits up to milliseconds for the watched connection to have something to
// read (or to fail); true if it has. Without one it just sleeps that long.
bool waitForDisplayInput(int milliseconds);
// True when the wait above watches a connection, not just sleeps.
bool displayInputWatched();

// True when a window manager runs on the window's display now (it names a
// window of its own on the root, and that window names itself back).
bool windowManagerRuns(SDL_Window* window);
// Where the window's inside lies on the screen and its size, as the server
// has it now (not SDL's last news of it).
bool windowArea(SDL_Window* window, SDL_Rect& area);
// True when the window's _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN.
bool fullScreenStateSet(SDL_Window* window);
// Asks the window manager to switch full screen on or off; does not wait.
void askFullScreen(SDL_Window* window, bool on);
// Takes _NET_WM_STATE_FULLSCREEN out of the window's state, as no window
// manager is there to do it, so the next manager does not bring it back.
void dropFullScreenState(SDL_Window* window);
// Moves and sizes the window as given, at once (no manager to ask).
void placeWindow(SDL_Window* window, const SDL_Rect& area);
