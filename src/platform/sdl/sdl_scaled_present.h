// Presenting the frame in a window that is not the frame's size: scaled and
// letterboxed as frame_scale.h lays it out. Internal to the SDL backend.
#pragma once

#include <SDL.h>

#include <cstdint>

// Shows the whole width x height frame on the window's surface screen,
// scaled to fit.
bool presentScaled(SDL_Window* window, SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height);
