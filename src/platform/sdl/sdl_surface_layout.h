// Whether an SDL surface's pixels are laid out as our frames' are. Internal
// to the SDL backend.
#pragma once

#include <SDL.h>

// Four bytes a pixel, red, green and blue where 0xAARRGGBB has them: a frame
// row copies onto the surface byte for byte.
inline bool holdsFramePixels(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000u && format.Gmask == 0x0000FF00u &&
         format.Bmask == 0x000000FFu;
}
