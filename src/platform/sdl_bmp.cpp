#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx.h"
#include "platform/platform_window.h"

namespace {

// The reader allocates and fills what the header claims, whatever the file
// holds, so a few bytes could cost gigabytes: larger pictures are refused.
// The largest font sheet is this size; the game's pictures are far smaller.
constexpr int64_t kMaxBmpPixels = int64_t{1} << 24;

// Width x height the header claims; 0 when it is no BMP, which leaves the
// verdict to the reader. Bytes past the end read as 0, as the reader takes
// them: a cut header still claims a size.
int64_t claimedPixels(SDL_RWops* file) {
  Uint8 head[26] = {};
  const size_t got = SDL_RWread(file, head, 1, sizeof head);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  if (got < 2 || head[0] != 'B' || head[1] != 'M') return 0;
  auto u16 = [&](int at) { return static_cast<int64_t>(head[at] | head[at + 1] << 8); };
  auto s32 = [&](int at) { return static_cast<int64_t>(static_cast<int32_t>(u16(at) | u16(at + 2) << 16)); };
  if (s32(14) == 12) return u16(18) * u16(20);  // the old 12-byte header
  return std::llabs(s32(18)) * std::llabs(s32(22));
}

// SDL's BMP reader with the picture converted to our pixel layout; nullptr
// for anything it cannot read.
SDL_Surface* readBmpAsArgb(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(platformPath(path).c_str(), "rb");
  if (!file) return nullptr;
  if (claimedPixels(file) > kMaxBmpPixels) {
    SDL_RWclose(file);
    return nullptr;
  }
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
