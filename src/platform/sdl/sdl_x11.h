// What SDL leaves to the game under X11: a display connection that dies.
#pragma once

// From now on a connection to the X display that dies ends the game: one
// line on stderr, then exit status 1 through the usual exit handlers.
void endGameWhenDisplayDies();
// True once the connection to the display died; nothing may wait on it then.
bool displayConnectionLost();

struct SDL_Window;
// From now on displayInputWaiting looks at window's X connection; nullptr
// (or a window of another video driver) stops it.
void watchDisplayInput(SDL_Window* window);
// True when events or replies from the X server wait, read or unread, for
// the watched connection. Never blocks; main thread only.
bool displayInputWaiting();
