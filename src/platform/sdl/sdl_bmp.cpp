// BMP decoding with SDL's reader.
#include <SDL.h>

#include <climits>
#include <cstring>
#include <new>

#include "platform/backend.h"

bool backendDecodeBmp(const uint8_t* bytes, size_t size, GfxImage& picture) {
  // SDL takes the size as an int, so a larger one would be cut by the cast.
  if (size > INT_MAX) return false;
  SDL_RWops* file = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!file) return false;
  // The 1 makes SDL close the reader, on failure too.
  SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
  if (!loaded) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  bool copied = false;
  if (SDL_LockSurface(argb) == 0) {
    try {
      picture.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
      picture.width = argb->w;
      picture.height = argb->h;
      const auto* rows = static_cast<const uint8_t*>(argb->pixels);
      for (int y = 0; y < argb->h; ++y) {
        // Copied row by row because the surface's pitch may exceed width * 4, while picture's rows
        // are packed without gaps.
        std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * argb->w,
                    rows + static_cast<size_t>(y) * argb->pitch, static_cast<size_t>(argb->w) * 4);
      }
      copied = true;
    } catch (const std::bad_alloc&) {
      // Caught here so that the surface is still unlocked and freed; the caller gets an empty
      // picture and false.
      picture = GfxImage{};
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return copied;
}
