// Presenting the frame in a window that is not the frame's size: scaled and
// letterboxed as frame_scale.h lays it out. Internal to the SDL backend.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/sdl/frame_scale.h"

// Shows the whole width x height frame on the window's surface screen,
// scaled to fit. Only what changed since the last present (inside the areas
// changed names) is scaled and put on the display again; the black bars are
// written when the size changes.
bool presentScaled(SDL_Window* window, SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height,
                   const FrameChanges& changed);
// The view presentScaled shows a frameWidth x frameHeight frame in, in a
// windowWidth x windowHeight window.
FrameView shownFrameView(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight);

// What scaling the changed areas cost since timing started, on the clock of
// the thread that presents: the work between the frame and the hand-over to
// the display, for the frames that scaled only what changed. Off until
// started (it reads a clock twice a frame); may be read from any thread.
struct ScaledPresentTiming {
  double seconds = 0.0;
  int64_t frames = 0;
  int64_t windowPixels = 0;  // written
};
void startScaledPresentTiming();
ScaledPresentTiming scaledPresentTiming();
