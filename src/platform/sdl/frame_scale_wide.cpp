/*
 * Scales rows eight or sixteen pixels at a time, writing them with ordinary stores or with
 * streamed ones that go past the cache. widestScaleVectors tells the caller which functions the
 * processor can run; a wider one would stop on an illegal instruction. A sampling function mixes
 * neighbouring frame pixels into a row, and a row blend then mixes two such rows by one weight.
 * The streamed paths take small steps to an aligned address, go on in full vectors and finish the
 * remainder in small steps again. On other processors only the one-pixel answer is built.
 */
#include "platform/sdl/frame_scale_wide.h"

#if defined(TORVEL_WIDE_VECTORS)
// GCC 12's AVX-512 intrinsics leave the lanes they do not set undefined on
// purpose, which its own warnings take for a fault.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

namespace {

// Each function carries its own instruction set, so the file builds for a plain baseline. The
// helpers need the attribute too, or they could not use these intrinsics or be inlined into their
// callers.
#define TORVEL_AVX2 __attribute__((target("avx2")))
#define TORVEL_AVX512 __attribute__((target("avx512f,avx512bw")))

// blend on bytes widened to 16 bits, sixteen (or thirty-two) at a time.
TORVEL_AVX2 inline __m256i blendWidened(__m256i a, __m256i b, __m256i weight) {
  // For weights 0 to 256 the sum peaks at 255 * 256 + 128 = 65408, within an unsigned 16-bit lane;
  // hence the logical shift, as an arithmetic one would take large sums for negative. Adding 128
  // rounds to nearest: 100 towards 200 at weight 77 is 17900 + 15400 + 128 = 33428, and >> 8 gives
  // 130.
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), weight);
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, weight));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// The 16-bit lane arithmetic at this width belongs to AVX-512BW, which is why the target names it
// beside the foundation set.
TORVEL_AVX512 inline __m512i blendWidened(__m512i a, __m512i b, __m512i weight) {
  const __m512i keep = _mm512_sub_epi16(_mm512_set1_epi16(256), weight);
  const __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(a, keep), _mm512_mullo_epi16(b, weight));
  return _mm512_srli_epi16(_mm512_add_epi16(sum, _mm512_set1_epi16(128)), 8);
}

// Sixteen pixels p towards q, each by its own weight in weights (64 lanes,
// laid out as SampleGroups's).
TORVEL_AVX512 inline __m512i blendSixteen(__m512i p, __m512i q, __m512i lowWeights, __m512i highWeights) {
  const __m512i zero = _mm512_setzero_si512();
  // Unpacking stays within each 128-bit piece, so low holds pixels 0, 1, 4, 5, 8, 9, 12, 13 and
  // high the others. Per-pixel weights must follow that order; the pack below works by the same
  // pieces and puts the pixels back in sequence.
  const __m512i low = blendWidened(_mm512_unpacklo_epi8(p, zero), _mm512_unpacklo_epi8(q, zero), lowWeights);
  const __m512i high = blendWidened(_mm512_unpackhi_epi8(p, zero), _mm512_unpackhi_epi8(q, zero), highWeights);
  return _mm512_packus_epi16(low, high);
}

// Four pixels blended and streamed, for a row's pieces before and after its
// whole lines.
TORVEL_AVX512 inline void streamFourBlended(const uint32_t* upper, const uint32_t* lower, __m512i lanes,
                                            uint32_t* out) {
  // The upper twelve pixels are zero and their results are dropped. Since blendSixteen keeps each
  // 128-bit piece apart, the four wanted pixels come back in the lowest one. out must lie on a
  // 16-byte boundary.
  const __m512i p = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper)));
  const __m512i q = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower)));
  _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm512_castsi512_si128(blendSixteen(p, q, lanes, lanes)));
}

// Only the destination needs a 16-byte boundary; the source is loaded unaligned.
inline void streamFour(const uint32_t* from, uint32_t* to) {
  _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// bytes must be a power of two for the mask to work: an address ending in 0x50 leaves 0 under 15
// but 16 under 63, so it suits a 16-byte store and not a 64-byte one.
bool aligned(const void* at, uintptr_t bytes) { return (reinterpret_cast<uintptr_t>(at) & (bytes - 1)) == 0; }

}  // namespace

ScaleVectors widestScaleVectors() {
  __builtin_cpu_init();
  // Both parts are required, as the functions here are built for the two together; a processor
  // with the foundation set alone goes on to the AVX2 test.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return ScaleVectors::Avx512;
  if (__builtin_cpu_supports("avx2")) return ScaleVectors::Avx2;
  return ScaleVectors::OnePixel;
}

TORVEL_AVX2 void sampleGroupsAvx2(const uint32_t* frameRow, const SampleGroups& groups, int32_t g1, int32_t g2,
                                  uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  for (int32_t g = g1; g <= g2; ++g, out += 8) {
    // Output pixel k of the group mixes from[offset k] with its right neighbour from[offset k +
    // 1]. The two loads together touch nine frame pixels, from[0] to from[8], even where the
    // offsets use fewer.
    const uint32_t* from = frameRow + groups.first[static_cast<size_t>(g)];
    const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&groups.offsets[8 * g]));
    const __m256i p =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), offsets);
    const __m256i q =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1)), offsets);
    // Thirty-two weights a group: eight pixels with four bytes each, the first sixteen for the low
    // half of the unpacking and the rest for the high half.
    const uint16_t* lanes = &groups.weights[32 * static_cast<size_t>(g)];
    const __m256i low = blendWidened(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero),
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)));
    const __m256i high = blendWidened(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero),
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 16)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(low, high));
  }
}

TORVEL_AVX512 void sampleGroupsAvx512(const uint32_t* frameRow, const SampleGroups& groups, int32_t g1, int32_t g2,
                                      uint32_t* out) {
  for (int32_t g = g1; g <= g2; ++g, out += 16) {
    const uint32_t* from = frameRow + groups.first[static_cast<size_t>(g)];
    // The groups must have been built for sixteen positions: g indexes sixteen offsets and 64
    // weights here, against eight and 32 in the AVX2 version. The loads reach from[16].
    const __m512i offsets = _mm512_loadu_si512(&groups.offsets[16 * static_cast<size_t>(g)]);
    const __m512i p = _mm512_permutexvar_epi32(offsets, _mm512_loadu_si512(from));
    const __m512i q = _mm512_permutexvar_epi32(offsets, _mm512_loadu_si512(from + 1));
    const uint16_t* lanes = &groups.weights[64 * static_cast<size_t>(g)];
    _mm512_storeu_si512(out, blendSixteen(p, q, _mm512_loadu_si512(lanes), _mm512_loadu_si512(lanes + 32)));
  }
}

TORVEL_AVX2 void blendRowsAvx2(const uint32_t* upper, const uint32_t* lower, uint16_t weight, uint32_t* out,
                               int32_t count, bool streamed) {
  int32_t i = 0;
  if (streamed) {
    // A streamed 16-byte store faults off its boundary, so single pixels lead up to it; a row
    // shorter than that is finished here.
    for (; i < count && !aligned(out + i, 16); ++i) out[i] = blendPixel(upper[i], lower[i], weight);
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
      // Two 16-byte halves: a 32-byte streamed store on a 16-byte boundary
      // can straddle two lines.
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(blended));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm256_extracti128_si256(blended, 1));
    } else {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), blended);
    }
  }
  for (; i < count; ++i) out[i] = blendPixel(upper[i], lower[i], weight);
}

// Streamed, the row's first pixels up to a line's start go four at a time,
// then a whole line at a time: one entry in the store queue a line instead
// of four, so the queue does not fill behind the streamed lines. (Copied
// rows stay in 16-byte pieces: whole lines measured no quicker there.)
TORVEL_AVX512 void blendRowsAvx512(const uint32_t* upper, const uint32_t* lower, uint16_t weight, uint32_t* out,
                                   int32_t count, bool streamed) {
  int32_t i = 0;
  const __m512i lanes = _mm512_set1_epi16(static_cast<int16_t>(weight));
  if (streamed) {
    // With out 20 bytes into a line, three single pixels bring it to 32 and two groups of four to
    // 64, where the whole lines begin.
    for (; i < count && !aligned(out + i, 16); ++i) out[i] = blendPixel(upper[i], lower[i], weight);
    for (; i + 4 <= count && !aligned(out + i, 64); i += 4) streamFourBlended(upper + i, lower + i, lanes, out + i);
  }
  // When streamed, sixteen pixels still left here mean the loop above stopped at a line's start
  // and not for want of pixels, so the 64-byte store has the alignment it requires.
  for (; i + 16 <= count; i += 16) {
    const __m512i blended =
        blendSixteen(_mm512_loadu_si512(upper + i), _mm512_loadu_si512(lower + i), lanes, lanes);
    if (streamed) {
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), blended);
    } else {
      _mm512_storeu_si512(out + i, blended);
    }
  }
  if (streamed) {
    // Whole lines leave out on a 16-byte boundary, so up to three groups of four can still be
    // streamed before the last single pixels.
    for (; i + 4 <= count; i += 4) streamFourBlended(upper + i, lower + i, lanes, out + i);
  }
  for (; i < count; ++i) out[i] = blendPixel(upper[i], lower[i], weight);
}

TORVEL_AVX512 void streamRowAvx512(uint32_t* dst, const uint32_t* src, int32_t count) {
  int32_t i = 0;
  // The same steps as a streamed blend, judged by dst alone; src may have any alignment, since its
  // vector loads are unaligned.
  for (; i < count && !aligned(dst + i, 16); ++i) dst[i] = src[i];
  for (; i + 4 <= count && !aligned(dst + i, 64); i += 4) streamFour(src + i, dst + i);
  for (; i + 16 <= count; i += 16) _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + i), _mm512_loadu_si512(src + i));
  for (; i + 4 <= count; i += 4) streamFour(src + i, dst + i);
  for (; i < count; ++i) dst[i] = src[i];
}

TORVEL_AVX512 int32_t streamDoubledAvx512(const uint32_t* frameRow, int32_t i, int32_t end, uint32_t* upper,
                                          uint32_t* lower) {
  // Only upper is tested, yet lower gets the same aligned stores, so both rows must sit at the
  // same place within a line. Frame pixels A and B become A A B B in each row.
  for (; i + 4 <= end && !aligned(upper + i, 64); i += 4) {
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frameRow + i / 2));
    const __m128i four = _mm_unpacklo_epi32(two, two);
    _mm_stream_si128(reinterpret_cast<__m128i*>(upper + i), four);
    _mm_stream_si128(reinterpret_cast<__m128i*>(lower + i), four);
  }
  // The arguments run from the highest lane down, so window pixels 0 and 1 take frame pixel 0 and
  // pixels 14 and 15 take frame pixel 7.
  const __m512i pairs = _mm512_set_epi32(7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
  for (; i + 16 <= end; i += 16) {
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frameRow + i / 2));
    // The cast leaves the upper half undefined, which does no harm as the indices stop at 7.
    const __m512i sixteen = _mm512_permutexvar_epi32(pairs, _mm512_castsi256_si512(eight));
    _mm512_stream_si512(reinterpret_cast<__m512i*>(upper + i), sixteen);
    _mm512_stream_si512(reinterpret_cast<__m512i*>(lower + i), sixteen);
  }
  // Fewer than sixteen columns remain here; the caller has to fill them from the returned column
  // on.
  return i;
}

#else

ScaleVectors widestScaleVectors() { return ScaleVectors::OnePixel; }

#endif
