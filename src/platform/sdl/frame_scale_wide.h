// The frame's scaling a group of pixels at a time, for processors with wide
// vectors (AVX2: eight pixels, AVX-512: sixteen), beside the one-at-a-time
// code in frame_scale.cpp, with the same sums and rounding (blendPixel) so
// every width gives the same picture. Internal to the platform layer.
#pragma once

#include <cstdint>

#include "platform/sdl/frame_scale.h"

#if defined(__x86_64__) || defined(__i386__)
#define TORVEL_WIDE_VECTORS 1
#endif

// p towards q by weight / 256 in each of the four bytes, rounded; two bytes
// at a time, each in 16 bits that the sum never overflows.
inline uint32_t blendPixel(uint32_t p, uint32_t q, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((p & 0x00FF00FFu) * keep + (q & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  const uint32_t alphaGreen = ((p >> 8) & 0x00FF00FFu) * keep + ((q >> 8) & 0x00FF00FFu) * weight + 0x00800080u;
  return (redBlue & 0x00FF00FFu) | (alphaGreen & 0xFF00FF00u);
}

// The widest vectors this processor has that the scaling uses.
ScaleVectors widestScaleVectors();

#if defined(TORVEL_WIDE_VECTORS)
// Groups g1..g2 of one frame row (SampleGroups of 8 and of 16 positions)
// into out.
void sampleGroupsAvx2(const uint32_t* frameRow, const SampleGroups& groups, int32_t g1, int32_t g2, uint32_t* out);
void sampleGroupsAvx512(const uint32_t* frameRow, const SampleGroups& groups, int32_t g1, int32_t g2,
                        uint32_t* out);
// Two sampled rows blended by one weight into out; streamed past the cache
// when streamed is set.
void blendRowsAvx2(const uint32_t* upper, const uint32_t* lower, uint16_t weight, uint32_t* out, int32_t count,
                   bool streamed);
void blendRowsAvx512(const uint32_t* upper, const uint32_t* lower, uint16_t weight, uint32_t* out, int32_t count,
                     bool streamed);
// A row copied past the cache, a whole line at a time from the first line's
// start on.
void streamRowAvx512(uint32_t* dst, const uint32_t* src, int32_t count);
// At 2x, window columns i to end - 1 of two rows (upper[i], lower[i]) from
// frame pixel i / 2 on, i even and upper + i on a 16-byte boundary, streamed
// a whole line at a time from the first line's start on, while 16 columns
// remain; returns the column reached.
int32_t streamDoubledAvx512(const uint32_t* frameRow, int32_t i, int32_t end, uint32_t* upper, uint32_t* lower);
#endif
