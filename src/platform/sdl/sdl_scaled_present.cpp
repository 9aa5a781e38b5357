#include "platform/sdl/sdl_scaled_present.h"

#include "platform/sdl/frame_scale.h"
#include "platform/sdl/sdl_surface_layout.h"

namespace {

// Below 1x (or on an unusual surface) SDL shrinks the frame: smoothly when
// the layouts match, else with its converting copy.
bool stretchWithSdl(SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height, const FrameView& view,
                    bool sameLayout) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
      sameLayout ? screen->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  if (!source) return false;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_Rect target{view.x, view.y, view.width, view.height};
  const bool ok = (sameLayout && view.scale == 0 ? SDL_SoftStretchLinear(source, nullptr, screen, &target)
                                                 : SDL_BlitScaled(source, nullptr, screen, &target)) == 0;
  SDL_FreeSurface(source);
  return ok;
}

}  // namespace

bool presentScaled(SDL_Window* window, SDL_Surface* screen, const uint32_t* pixels, int32_t width, int32_t height) {
  const FrameView view = fitFrame(width, height, screen->w, screen->h);
  if (view.width <= 0 || view.height <= 0) return false;
  const bool sameLayout = holdsFramePixels(*screen);
  bool drawn = false;
  if (sameLayout && view.scale >= 1) {
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
    drawScaledFrame(pixels, width, height, view, static_cast<uint32_t*>(screen->pixels),
                    screen->w, screen->h, screen->pitch);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    drawn = true;
  } else {
    drawn = stretchWithSdl(screen, pixels, width, height, view, sameLayout);
  }
  return drawn && SDL_UpdateWindowSurface(window) == 0;
}
