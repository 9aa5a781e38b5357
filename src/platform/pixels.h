// Pixel helpers the drawing procedures and the frame composer share: where a
// float position lands, and filling a run of pixels with one colour.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

// What gfxClear fills the window with and what stands for "nothing drawn here".
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Positions past this many pixels out are pinned there: far off any image,
// yet safe to add image sizes to.
constexpr double kFarPosition = 1e12;

// Rounds half away from zero, pinned to [-far, far]. NaN is taken as minus
// infinity: a copy or text placed there draws nothing, a box corner there
// reaches the left or top edge.
inline int64_t roundPosition(float value, double far = kFarPosition) {
  const double v = value;
  if (std::isnan(v)) return static_cast<int64_t>(-far);
  return std::llround(std::clamp(v, -far, far));
}

// Sets count pixels from pixels on to colour, in 16-byte stores where the
// processor has them (std::fill is not vectorised at -O2).
inline void fillPixels(uint32_t* pixels, int64_t count, uint32_t colour) {
  int64_t i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 4), four);
  }
#endif
  for (; i < count; ++i) pixels[i] = colour;
}
