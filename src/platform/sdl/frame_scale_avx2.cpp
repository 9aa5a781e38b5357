/*
 * Scales frame rows eight pixels at a time with AVX2: sampleGroupsAvx2 makes a row by mixing
 * neighbouring frame pixels, and blendRowsAvx2 mixes two rows by one weight. Both widen bytes to
 * 16 bits, run blendWidened and pack the result back to bytes. The target attributes let them use
 * AVX2 whatever the rest of the build assumes, so a caller must have seen hasAvx2 return true
 * first.
 */
#include "platform/sdl/frame_scale_avx2.h"

#if defined(TORVEL_WIDE_COLUMNS)
#include <immintrin.h>

namespace {

// blend on bytes widened to 16 bits, sixteen at a time.
__attribute__((target("avx2"))) inline __m256i blendWidened(__m256i a, __m256i b, __m256i weight) {
  // Weights run from 0 (all a) to 256 (all b): 10 towards 20 at 64 gives 1920 + 1280 + 128 = 3328,
  // and 3328 >> 8 is 13. The largest sum, 255 * 256 + 128 = 65408, still fits an unsigned 16-bit
  // lane.
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), weight);
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, weight));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

}  // namespace

bool hasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

__attribute__((target("avx2"))) void sampleGroupsAvx2(const uint32_t* frameRow, const AxisSamples& columns,
                                                       int32_t g1, int32_t g2, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  for (int32_t g = g1; g <= g2; ++g, out += 8) {
    const uint32_t* from = frameRow + columns.groupFirst[static_cast<size_t>(g)];
    const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.groupOffsets[8 * g]));
    // The offsets pick among eight pixels starting at from; q uses the same offsets one pixel
    // further on, so from[0] to from[8] must be readable.
    const __m256i p =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), offsets);
    const __m256i q =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1)), offsets);
    const uint16_t* lanes = &columns.groupLanes[32 * static_cast<size_t>(g)];
    // Unpacking works within each 128-bit half: low gets pixels 0, 1, 4, 5 and high 2, 3, 6, 7.
    // The weights must lie in that order; packing undoes it for the pixels.
    const __m256i low = blendWidened(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero),
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)));
    const __m256i high = blendWidened(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero),
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 16)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(low, high));
  }
}

__attribute__((target("avx2"))) void blendRowsAvx2(const uint32_t* upper, const uint32_t* lower, uint16_t weight,
                                                    uint32_t* out, int32_t count, bool streamed) {
  int32_t i = 0;
  if (streamed) {
    // Single pixels until out reaches the 16-byte boundary that _mm_stream_si128 requires.
    for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i)
      out[i] = blendPixel(upper[i], lower[i], weight);
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lanes = _mm256_set1_epi16(static_cast<int16_t>(weight));
  for (; i + 8 <= count; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
    const __m256i low = blendWidened(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), lanes);
    const __m256i high = blendWidened(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), lanes);
    const __m256i blended = _mm256_packus_epi16(low, high);
    if (streamed) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(blended));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm256_extracti128_si256(blended, 1));
    } else {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), blended);
    }
  }
  for (; i < count; ++i) out[i] = blendPixel(upper[i], lower[i], weight);
}

#endif
