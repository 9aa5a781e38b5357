#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx.h"
#include "platform/platform_window.h"

namespace {

// SDL's BMP reader with the picture converted to our pixel layout; nullptr
// for anything it cannot read.
SDL_Surface* readBmpAsArgb(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(platformPath(path).c_str(), "rb");
  if (!file) return nullptr;
  SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

}  // namespace

int gfxLoadBmp(const std::string& path, GfxImage* image) {
  GfxImage* target = image ? image : windowSurface();
  if (!target) return 0;
  SDL_Surface* picture = readBmpAsArgb(path);
  if (!picture) return 0;
  if (SDL_LockSurface(picture) != 0) {
    SDL_FreeSurface(picture);
    return 0;
  }
  int width = std::min(picture->w, target->width);
  int height = std::min(picture->h, target->height);
  const auto* rows = static_cast<const uint8_t*>(picture->pixels);
  for (int y = 0; y < height; ++y) {
    std::memcpy(target->pixels.data() + static_cast<size_t>(y) * target->width, rows + static_cast<size_t>(y) * picture->pitch,
                static_cast<size_t>(width) * 4);
  }
  SDL_UnlockSurface(picture);
  SDL_FreeSurface(picture);
  return 1;
}
