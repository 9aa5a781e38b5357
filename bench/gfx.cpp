// Copies and fills of a whole 800 x 600 picture, beside memcpy of the same
// 1,920,000 bytes and beside SDL's own blitter, plus presenting one frame
// (needs a display: run under Xvfb; skipped with the dummy driver's absence).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gfx.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Four bytes a pixel: 800 * 600 * 4 = 1,920,000, the amount each pass of the copy and fill
// benchmarks is credited with.
constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;

// Like the machine picture: opaque artwork with about 40% key colour in
// large areas whose edges fall anywhere in a block of pixels.
void paintMachineLike(uint32_t* pixels) {
  // The fixed seed gives every run and both libraries the same pixels, so their times can be
  // compared.
  uint32_t seed = 2014;
  for (int y = 0; y < kHeight; ++y) {
    // The key run starts at column 120 to 126 depending on the row and is 320 wide, 40% of 800.
    // Row 8 gives 8 % 7 = 1, so columns 121 to 440 are key colour.
    int keyStart = 120 + (y % 7);
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      bool key = x >= keyStart && x < keyStart + 320;
      // The shift leaves 24 random bits for the colour, so the alpha byte stays 0xFF.
      pixels[y * kWidth + x] = key ? kKeyColour : (0xFF000000u | (seed >> 8));
    }
  }
}

// Both images are created by the member initialisers, before the constructor body paints the
// source. The struct owns them, so it must not be copied: each copy would destroy them again.
struct Pictures {
  GfxImage* source = gfxCreateImage(kWidth, kHeight);
  GfxImage* target = gfxCreateImage(kWidth, kHeight);
  Pictures() { paintMachineLike(source->pixels.data()); }
  ~Pictures() {
    gfxDestroyImage(source);
    gfxDestroyImage(target);
  }
};

// Counts the whole picture even where a keyed blit leaves pixels alone, so all rates are per
// picture and compare directly.
void setBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes)); }

void BM_Memcpy(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    std::memcpy(p.target->pixels.data(), p.source->pixels.data(), kBytes);
    // Makes the compiler assume the written memory is read, so it cannot drop the repeated copy.
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_Memcpy);

void BM_BlitOpaque(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    gfxBlit(p.target, 0, 0, p.source, nullptr, GfxBlitMode::Opaque);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_BlitOpaque);

void BM_BlitKeyed(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    gfxBlit(p.target, 0, 0, p.source, nullptr, GfxBlitMode::Keyed);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_BlitKeyed);

void BM_BoxFilled(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    gfxBox(p.target, 0, 0, kWidth - 1, kHeight - 1, 0xFF204060u, GfxBoxStyle::Filled, false);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_BoxFilled);

// ---- SDL's blitter on the same pictures ----------------------------------------

struct SdlPictures {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SdlPictures() {
    paintMachineLike(static_cast<uint32_t*>(source->pixels));
    // SDL gives a surface with an alpha channel blending by default. Turning it off makes the blit
    // a plain copy, like the opaque one above.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  }
  ~SdlPictures() {
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
  }
};

void BM_SdlBlitOpaque(benchmark::State& state) {
  SdlPictures p;
  for (auto _ : state) {
    SDL_BlitSurface(p.source, nullptr, p.target, nullptr);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_SdlBlitOpaque);

void BM_SdlBlitColourKey(benchmark::State& state) {
  SdlPictures p;
  SDL_SetColorKey(p.source, SDL_TRUE, kKeyColour);
  for (auto _ : state) {
    SDL_BlitSurface(p.source, nullptr, p.target, nullptr);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_SdlBlitColourKey);

void BM_SdlBlitColourKeyRle(benchmark::State& state) {
  SdlPictures p;
  SDL_SetColorKey(p.source, SDL_TRUE, kKeyColour);
  // SDL encodes the surface at its first blit, not here, so the first timed pass also pays for the
  // encoding.
  SDL_SetSurfaceRLE(p.source, 1);
  for (auto _ : state) {
    SDL_BlitSurface(p.source, nullptr, p.target, nullptr);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_SdlBlitColourKeyRle);

void BM_SdlFillRect(benchmark::State& state) {
  SdlPictures p;
  for (auto _ : state) {
    SDL_FillRect(p.target, nullptr, 0xFF204060u);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_SdlFillRect);

// ---- Presenting ------------------------------------------------------------------

// One outermost unlock: upload of the window surface and present.
void BM_PresentFrame(benchmark::State& state) {
  // The library may call this function several times while settling the iteration count, so each
  // call opens its own window and closes it at the end.
  if (!gfxOpenWindow(kWidth, kHeight, 32, 1, false, true, 0)) {
    state.SkipWithError(("no window: " + gfxWindowError()).c_str());
    return;
  }
  GfxImage* picture = gfxCreateImage(kWidth, kHeight);
  paintMachineLike(picture->pixels.data());
  // Drawn once before the loop, so the timing holds only the lock and the presenting unlock.
  gfxBlit(nullptr, 0, 0, picture, nullptr, GfxBlitMode::Opaque);
  // The label tells which driver was timed; SDL returns null when no video driver is initialised.
  state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
  for (auto _ : state) {
    gfxLock();
    gfxUnlock(-1, -1);
  }
  gfxDestroyImage(picture);
  gfxCloseWindow();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
