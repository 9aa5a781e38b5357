// What SDL leaves to the game under X11: a display connection that dies.
#pragma once

// From now on a connection to the X display that dies ends the game: one
// line on stderr, then exit status 1 through the usual exit handlers.
void endGameWhenDisplayDies();
// True once the connection to the display died; nothing may wait on it then.
bool displayConnectionLost();
