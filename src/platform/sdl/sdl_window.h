// The SDL window the backend holds, for code that works with SDL directly on
// it (the testing library). Internal to the SDL backend.
#pragma once

struct SDL_Window;
struct SDL_Surface;

// The open window; nullptr while none is open.
SDL_Window* sdlOpenWindow();
// The surface the last frame was shown in; nullptr while no window is open.
SDL_Surface* sdlShownSurface();
