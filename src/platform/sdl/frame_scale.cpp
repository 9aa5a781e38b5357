#include "platform/sdl/frame_scale.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/pixels.h"
#include "platform/sdl/frame_scale_wide.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint32_t* rowOf(uint32_t* pixels, int32_t pitch, int32_t y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<int64_t>(y) * pitch);
}

// One source row, each pixel repeated scale times.
void widenRow(const uint32_t* src, int32_t width, int32_t scale, uint32_t* dst) {
  switch (scale) {
    case 1:
      std::memcpy(dst, src, static_cast<size_t>(width) * 4);
      return;
    case 2: {
      int32_t x = 0;
#if defined(__SSE2__)
      for (; x + 4 <= width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x), _mm_unpacklo_epi32(four, four));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x + 4), _mm_unpackhi_epi32(four, four));
      }
#endif
      for (; x < width; ++x) dst[2 * x] = dst[2 * x + 1] = src[x];
      return;
    }
    case 3: {
      int32_t x = 0;
#if defined(__SSE2__)
      for (; x + 4 <= width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x + 4), _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x + 8), _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
      }
#endif
      for (; x < width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
      return;
    }
    default:
      for (int32_t x = 0; x < width; ++x) std::fill(dst + x * scale, dst + (x + 1) * scale, src[x]);
  }
}

// A line asked for with the intent to write it, so that the write finds it
// owned and not merely shared with the display's reader. (Processors
// without the instruction take it as a no-op.)
inline void prefetchForWriting(const void* at) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(at)));
#else
  __builtin_prefetch(at, 1);
#endif
}

// A window row and the frame row it reads asked for ahead of their use: a
// window row of a large window is a page of its own, and its page and lines
// are seldom in this core's caches; asked for early, their misses overlap
// with the work before instead of stalling it.
void prefetchRows(const FrameScaler& scaler, const uint32_t* frame, int32_t x1, int32_t x2, int32_t y,
                  uint32_t* window, int32_t dstPitch) {
  uint32_t* out = rowOf(window, dstPitch, scaler.view.y + y) + scaler.view.x;
  prefetchForWriting(out + x1);
  prefetchForWriting(out + x2);
  const int32_t frameY = scaler.rows.source[static_cast<size_t>(y)];
  const uint32_t* frameRow = frame + static_cast<int64_t>(frameY) * scaler.frameWidth;
  const int32_t last = scaler.columns.source[static_cast<size_t>(x2)];
  for (int32_t x = scaler.columns.source[static_cast<size_t>(x1)]; x < last; x += 16) __builtin_prefetch(frameRow + x);
  __builtin_prefetch(frameRow + last);
}

// Rows of an area asked for this far ahead of the row being written, and
// at its start by whoever writes the area before (prefetchFrameArea).
constexpr int32_t kRowsAhead = 8;

// Copies a row that is written once and not read again: past the cache, so
// a window many times the frame's size costs its writes and no reads. With
// AVX-512 a whole line goes in one store once the row reaches a line's
// start: the display's reader holds the window's lines, and a line given
// up whole costs about half what four quarters of it do.
void streamRow(ScaleVectors vectors, uint32_t* dst, const uint32_t* src, int32_t count) {
#if defined(TORVEL_WIDE_VECTORS)
  if (vectors == ScaleVectors::Avx512) {
    streamRowAvx512(dst, src, count);
    return;
  }
#else
  (void)vectors;
#endif
  int32_t i = 0;
#if defined(__SSE2__)
  for (; i < count && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) dst[i] = src[i];
  for (; i + 4 <= count; i += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
  }
#endif
  for (; i < count; ++i) dst[i] = src[i];
}

void finishStreaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

#if defined(__SSE2__)
// blendPixel on two pixels a half: the bytes widened to 16 bits, with their
// weights lane by lane. The same sums and rounding as blendPixel.
__m128i blendHalves(__m128i p, __m128i q, __m128i weightLow, __m128i weightHigh) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const __m128i half = _mm_set1_epi16(128);
  auto one = [&](__m128i a, __m128i b, __m128i weight) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, weight)), _mm_mullo_epi16(b, weight));
    return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
  };
  const __m128i low = one(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), weightLow);
  const __m128i high = one(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), weightHigh);
  return _mm_packus_epi16(low, high);
}
#endif

// Two sampled rows blended by one weight into the window's row out; a wide
// row is streamed past the cache as putRow does.
void blendRows(const uint32_t* upper, const uint32_t* lower, uint16_t weight, uint32_t* out, int32_t count,
               bool streamed) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i lanes = _mm_set1_epi16(static_cast<int16_t>(weight));
  if (streamed) {
    for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i)
      out[i] = blendPixel(upper[i], lower[i], weight);
  }
  for (; i + 4 <= count; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i blended = blendHalves(p, q, lanes, lanes);
    if (streamed) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), blended);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
  }
#else
  (void)streamed;
#endif
  for (; i < count; ++i) out[i] = blendPixel(upper[i], lower[i], weight);
}

// The groups of lanes positions, as far as each reads no more than the
// lanes + 1 frame pixels from its first and blends only neighbours next to
// each other.
SampleGroups layOutGroups(const AxisSamples& axis, int32_t lanes, int32_t size, int32_t shown) {
  SampleGroups groups;
  groups.lanes = lanes;
  const int32_t count = (shown + lanes - 1) / lanes;
  groups.first.assign(static_cast<size_t>(count), 0);
  groups.offsets.assign(static_cast<size_t>(count) * lanes, 0);
  groups.weights.assign(static_cast<size_t>(count) * lanes * 4, 0);
  for (int32_t g = 0; g < count; ++g) {
    const int32_t first = axis.source[static_cast<size_t>(g * lanes)];
    // The group's loads read frame pixels first to first + lanes.
    if (first + lanes >= size) return groups;
    for (int32_t k = 0; k < lanes; ++k) {
      const int32_t i = std::min(g * lanes + k, shown - 1);
      const int32_t offset = axis.source[static_cast<size_t>(i)] - first;
      const uint16_t weight = axis.weight[static_cast<size_t>(i)];
      if (offset < 0 || offset >= lanes) return groups;
      if (weight != 0 && axis.neighbour[static_cast<size_t>(i)] != axis.source[static_cast<size_t>(i)] + 1)
        return groups;
      groups.offsets[static_cast<size_t>(g * lanes + k)] = offset;
      // Widened bytes keep 16-byte blocks: of block k / 4, pixels 0 and 1
      // blend in the low lanes, 2 and 3 in the high.
      const int32_t half = (k & 2) != 0 ? 2 * lanes : 0;
      const int32_t lane = k / 4 * 8 + (k & 1) * 4;
      std::fill_n(groups.weights.begin() + g * lanes * 4 + half + lane, 4, weight);
    }
    groups.first[static_cast<size_t>(g)] = first;
    groups.count = g + 1;
  }
  return groups;
}

// Window positions 0..shown-1 sampling frame pixels 0..size-1 through the
// frame blown up to the next whole multiple: each position's centre is
// mapped onto the blown-up frame and blended between the two blown-up
// pixels around it, which are the same frame pixel except at the seams.
AxisSamples sampleAxis(int32_t size, int32_t shown) {
  AxisSamples axis;
  const int64_t whole = std::max<int64_t>(1, (int64_t{shown} + size - 1) / size);
  const int64_t blownUp = whole * size;
  const int64_t twice = 2 * int64_t{shown};  // positions in halves of a window pixel
  axis.source.resize(static_cast<size_t>(shown));
  axis.neighbour.resize(static_cast<size_t>(shown));
  axis.weight.resize(static_cast<size_t>(shown));
  axis.seamLanes.assign(4 * static_cast<size_t>(size), 0);
  axis.pick.resize(static_cast<size_t>(shown));
  axis.firstUse.assign(static_cast<size_t>(size), shown);
  axis.lastUse.assign(static_cast<size_t>(size), -1);
  for (int32_t i = 0; i < shown; ++i) {
    // Left blown-up pixel centre at or before the position's centre, in
    // units of 1 / twice of a blown-up pixel.
    const int64_t at = std::max<int64_t>(0, (2 * int64_t{i} + 1) * blownUp - shown);
    const int64_t left = at / twice;
    const int64_t right = std::min(left + 1, blownUp - 1);
    const auto source = static_cast<int32_t>(left / whole);
    auto neighbour = static_cast<int32_t>(right / whole);
    uint16_t weight = 0;
    if (neighbour != source) weight = static_cast<uint16_t>(((at % twice) * 256 + shown) / twice);
    if (weight == 0) neighbour = source;
    axis.source[static_cast<size_t>(i)] = source;
    axis.neighbour[static_cast<size_t>(i)] = neighbour;
    axis.weight[static_cast<size_t>(i)] = weight;
    axis.blends = axis.blends || weight != 0;
    if (weight != 0) std::fill_n(axis.seamLanes.begin() + 4 * static_cast<ptrdiff_t>(source), 4, weight);
    axis.pick[static_cast<size_t>(i)] = 2 * source + (weight != 0 ? 1 : 0);
    for (const int32_t used : {source, neighbour}) {
      axis.firstUse[static_cast<size_t>(used)] = std::min(axis.firstUse[static_cast<size_t>(used)], i);
      axis.lastUse[static_cast<size_t>(used)] = std::max(axis.lastUse[static_cast<size_t>(used)], i);
    }
  }
  axis.groups8 = layOutGroups(axis, 8, size, shown);
  axis.groups16 = layOutGroups(axis, 16, size, shown);
  return axis;
}

// Positions first..last of the view that read frame pixels from..to of one axis.
void positionsReading(const AxisSamples& axis, int32_t from, int32_t to, int32_t& first, int32_t& last) {
  const auto shown = static_cast<int32_t>(axis.source.size());
  from = std::max(from, 0);
  to = std::min(to, static_cast<int32_t>(axis.firstUse.size()) - 1);
  // The positions read their pixels in order, so where both ends are read
  // the ends decide.
  if (from <= to && axis.firstUse[static_cast<size_t>(from)] < shown && axis.lastUse[static_cast<size_t>(to)] >= 0) {
    first = axis.firstUse[static_cast<size_t>(from)];
    last = axis.lastUse[static_cast<size_t>(to)];
    return;
  }
  first = shown;
  last = -1;
  for (int32_t s = from; s <= to; ++s) {
    first = std::min(first, axis.firstUse[static_cast<size_t>(s)]);
    last = std::max(last, axis.lastUse[static_cast<size_t>(s)]);
  }
}

// Position i of one axis from its frame row (or column), one at a time.
uint32_t sampleAt(const uint32_t* frameRow, const AxisSamples& axis, int32_t i) {
  const size_t at = static_cast<size_t>(i);
  const uint32_t p = frameRow[axis.source[at]];
  return axis.weight[at] == 0 ? p : blendPixel(p, frameRow[axis.neighbour[at]], axis.weight[at]);
}

// Room a row sampled a group at a time needs on either side of positions
// x1..x2: its groups start and end on multiples of their lanes.
constexpr int32_t kGroupSlack = 16;

#if defined(TORVEL_WIDE_VECTORS)
// Positions x1..x2 of one frame row, a group at a time where the groups are
// laid out, into out, which has kGroupSlack pixels of room on either side;
// false without wide vectors.
bool sampleColumnsWide(const uint32_t* frameRow, const AxisSamples& columns, ScaleVectors vectors, int32_t x1,
                       int32_t x2, uint32_t* out) {
  if (vectors == ScaleVectors::OnePixel) return false;
  const SampleGroups& groups = vectors == ScaleVectors::Avx512 ? columns.groups16 : columns.groups8;
  if (groups.count == 0) return false;
  const int32_t lanes = groups.lanes;
  const int32_t g1 = x1 / lanes;
  const int32_t g2 = std::min(x2 / lanes, groups.count - 1);
  int32_t i = x1;
  if (g1 <= g2) {
    uint32_t* from = out - (x1 - lanes * g1);
    if (vectors == ScaleVectors::Avx512) {
      sampleGroupsAvx512(frameRow, groups, g1, g2, from);
    } else {
      sampleGroupsAvx2(frameRow, groups, g1, g2, from);
    }
    i = lanes * g2 + lanes;
  }
  for (; i <= x2; ++i) out[i - x1] = sampleAt(frameRow, columns, i);
  return true;
}
#endif

// blendRows, a group of pixels at a time where the processor can.
void blendSampledRows(ScaleVectors vectors, const uint32_t* upper, const uint32_t* lower, uint16_t weight,
                      uint32_t* out, int32_t count, bool streamed) {
#if defined(TORVEL_WIDE_VECTORS)
  if (vectors == ScaleVectors::Avx512) {
    blendRowsAvx512(upper, lower, weight, out, count, streamed);
    return;
  }
  if (vectors == ScaleVectors::Avx2) {
    blendRowsAvx2(upper, lower, weight, out, count, streamed);
    return;
  }
#endif
  (void)vectors;
  blendRows(upper, lower, weight, out, count, streamed);
}

// One frame row sampled at view columns x1..x2; a whole scale repeats pixels.
// Between whole scales out has kGroupSlack pixels of room on either side.
void sampleColumns(const uint32_t* frameRow, const AxisSamples& columns, ScaleVectors vectors, int32_t wholeScale,
                   int32_t x1, int32_t x2, uint32_t* out) {
  const int32_t* source = columns.source.data();
  if (wholeScale >= 1) {
    // The frame pixels cut at either end, and those shown whole between.
    int32_t i = x1;
    for (; i <= x2 && i % wholeScale != 0; ++i) *out++ = frameRow[i / wholeScale];
    const int32_t whole = (x2 + 1 - i) / wholeScale;
    widenRow(frameRow + i / wholeScale, whole, wholeScale, out);
    out += static_cast<ptrdiff_t>(whole) * wholeScale;
    for (i += whole * wholeScale; i <= x2; ++i) *out++ = frameRow[i / wholeScale];
    return;
  }
  if (!columns.blends) {
    for (int32_t i = x1; i <= x2; ++i) *out++ = frameRow[source[i]];
    return;
  }
#if defined(TORVEL_WIDE_VECTORS)
  if (sampleColumnsWide(frameRow, columns, vectors, x1, x2, out)) return;
#else
  (void)vectors;
#endif
  // The frame pixels the columns read and the seams after them blended in
  // turn, four at a time; then each position picks its own.
  thread_local std::vector<uint32_t> taken;
  const int32_t first = source[x1];
  const int32_t last = source[x2];
  const int32_t lastSeam = std::min(last, static_cast<int32_t>(columns.firstUse.size()) - 2);
  taken.resize(2 * static_cast<size_t>(last - first + 1));
  uint32_t* into = taken.data();
  int32_t s = first;
#if defined(__SSE2__)
  const uint16_t* lanes = columns.seamLanes.data();
  for (; s + 3 <= lastSeam; s += 4, into += 8) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frameRow + s));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frameRow + s + 1));
    const __m128i seams =
        blendHalves(pixels, next, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * s)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * s + 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into), _mm_unpacklo_epi32(pixels, seams));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 4), _mm_unpackhi_epi32(pixels, seams));
  }
#endif
  for (; s <= last; ++s, into += 2) {
    into[0] = frameRow[s];
    into[1] = s <= lastSeam ? blendPixel(frameRow[s], frameRow[s + 1], columns.seamLanes[4 * static_cast<size_t>(s)])
                            : frameRow[s];
  }
  const int32_t* pick = columns.pick.data();
  const int32_t firstTaken = 2 * first;
  for (int32_t i = x1; i <= x2; ++i) *out++ = taken[static_cast<size_t>(pick[i] - firstTaken)];
}

// Frame rows sampled across the view's columns, the last two kept: the rows
// of the view read their frame rows in order, two at most at a time.
struct SampledRows {
  int32_t width = 0;
  int32_t rows[2] = {-1, -1};
  std::vector<uint32_t> pixels[2];
};

// Which of two held frame rows serves row: the one holding it (true), else
// the older one, which then holds row (false). Rows only move down.
bool rowSlot(int32_t (&held)[2], int32_t row, int& slot) {
  for (slot = 0; slot < 2; ++slot)
    if (held[slot] == row) return true;
  slot = held[0] < held[1] ? 0 : 1;
  held[slot] = row;
  return false;
}

const uint32_t* sampledRow(SampledRows& kept, const FrameScaler& scaler, const uint32_t* frame, int32_t row,
                           int32_t x1, int32_t x2) {
  int slot = 0;
  if (rowSlot(kept.rows, row, slot)) return kept.pixels[slot].data() + kGroupSlack;
  kept.pixels[slot].resize(static_cast<size_t>(x2 - x1 + 1 + 2 * kGroupSlack));
  uint32_t* sampled = kept.pixels[slot].data() + kGroupSlack;
  sampleColumns(frame + static_cast<int64_t>(row) * scaler.frameWidth, scaler.columns, scaler.vectors,
                scaler.view.scale, x1, x2, sampled);
  return sampled;
}

// Rows at least this wide go to the window past the cache; narrower ones
// (a star's few pixels) would leave partial lines to the write combining.
constexpr int32_t kStreamedRowPixels = 32;

// A row made in a small buffer that stays in the cache, put into the window.
// The window is large, shared with the display and read by it, so its lines
// are seldom in this core's cache: streamed, its wide rows cost their writes
// and no reads.
void putRow(ScaleVectors vectors, uint32_t* out, const uint32_t* made, int32_t count) {
  if (count >= kStreamedRowPixels) {
    streamRow(vectors, out, made, count);
  } else {
    std::memcpy(out, made, static_cast<size_t>(count) * 4);
  }
}

// At 2x, a frame row widened straight into the two window rows from out
// (out, then dstPitch bytes below), streamed past the cache as putRow does,
// for view columns x1..x2. False, with nothing written, where the rows
// cannot be streamed from a whole frame pixel.
bool streamDoubled(ScaleVectors vectors, const uint32_t* frameRow, int32_t x1, int32_t x2, uint32_t* out,
                   int32_t dstPitch) {
#if defined(__SSE2__)
  if (dstPitch % 16 != 0) return false;
  // The first column written a whole pixel pair at a time, on a 16-byte boundary.
  int32_t i = x1;
  while (i <= x2 && (((reinterpret_cast<uintptr_t>(out + (i - x1)) & 15) != 0) || i % 2 != 0)) {
    if (i - x1 >= 4) return false;
    ++i;
  }
  uint32_t* lower = rowOf(out, dstPitch, 1);
  for (int32_t j = x1; j < i; ++j) out[j - x1] = lower[j - x1] = frameRow[j / 2];
#if defined(TORVEL_WIDE_VECTORS)
  if (vectors == ScaleVectors::Avx512 && dstPitch % 64 == 0)
    i = streamDoubledAvx512(frameRow, i, x2 + 1, out - x1, lower - x1);
#else
  (void)vectors;
#endif
  for (; i + 8 <= x2 + 1; i += 8) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frameRow + i / 2));
    const __m128i left = _mm_unpacklo_epi32(four, four);
    const __m128i right = _mm_unpackhi_epi32(four, four);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + (i - x1)), left);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + (i - x1) + 4), right);
    _mm_stream_si128(reinterpret_cast<__m128i*>(lower + (i - x1)), left);
    _mm_stream_si128(reinterpret_cast<__m128i*>(lower + (i - x1) + 4), right);
  }
  for (; i <= x2; ++i) out[i - x1] = lower[i - x1] = frameRow[i / 2];
  return true;
#else
  (void)vectors, (void)frameRow, (void)x1, (void)x2, (void)out, (void)dstPitch;
  return false;
#endif
}

// Areas at most this many pixels a side (a star's) are sampled pixel by
// pixel: fewer tables and buffers to bring into the cache than row by row.
constexpr int32_t kSmallAreaPixels = 8;

// What sampleArea writes between whole scales, one window pixel at a time:
// each frame row the area reads blended across once, then two such rows
// blended down, with the same weights and rounding.
void sampleSmallArea(const FrameScaler& scaler, const uint32_t* frame, int32_t x1, int32_t x2, int32_t y1,
                     int32_t y2, uint32_t* window, int32_t dstPitch) {
  uint32_t sampled[2][kSmallAreaPixels];
  int32_t held[2] = {-1, -1};
  const auto sampledRow = [&](int32_t row) -> const uint32_t* {
    int slot = 0;
    if (rowSlot(held, row, slot)) return sampled[slot];
    const uint32_t* frameRow = frame + static_cast<int64_t>(row) * scaler.frameWidth;
    for (int32_t x = x1; x <= x2; ++x) sampled[slot][x - x1] = sampleAt(frameRow, scaler.columns, x);
    return sampled[slot];
  };
  const AxisSamples& rows = scaler.rows;
  for (int32_t y = y1; y <= y2; ++y) {
    const size_t at = static_cast<size_t>(y);
    const uint32_t* upper = sampledRow(rows.source[at]);
    const uint16_t weight = rows.weight[at];
    uint32_t* out = rowOf(window, dstPitch, scaler.view.y + y) + scaler.view.x + x1;
    if (weight == 0) {
      std::memcpy(out, upper, static_cast<size_t>(x2 - x1 + 1) * 4);
      continue;
    }
    const uint32_t* lower = sampledRow(rows.neighbour[at]);
    for (int32_t x = 0; x <= x2 - x1; ++x) out[x] = blendPixel(upper[x], lower[x], weight);
  }
}

// View rows y1..y2 over view columns x1..x2 written into the window.
void sampleArea(const FrameScaler& scaler, const uint32_t* frame, int32_t x1, int32_t x2, int32_t y1, int32_t y2,
                uint32_t* window, int32_t dstPitch) {
  const int32_t scale = scaler.view.scale;
  const int32_t count = x2 - x1 + 1;
  if (scale >= 1) {
    // Each frame row widened once, then put into the window rows repeating it.
    thread_local std::vector<uint32_t> line;
    line.resize(static_cast<size_t>(count));
    int32_t widened = -1;
    for (int32_t y = y1; y <= y2; ++y) {
      if (scale == 2 && y % 2 == 0 && y < y2 && count >= kStreamedRowPixels &&
          streamDoubled(scaler.vectors, frame + static_cast<int64_t>(y / 2) * scaler.frameWidth, x1, x2,
                        rowOf(window, dstPitch, scaler.view.y + y) + scaler.view.x + x1, dstPitch)) {
        for (const int32_t ahead : {y + kRowsAhead, y + kRowsAhead + 1})
          if (ahead <= y2) prefetchRows(scaler, frame, x1, x2, ahead, window, dstPitch);
        ++y;
        continue;
      }
      if (y / scale != widened) {
        widened = y / scale;
        sampleColumns(frame + static_cast<int64_t>(widened) * scaler.frameWidth, scaler.columns, scaler.vectors, scale,
                      x1, x2, line.data());
      }
      putRow(scaler.vectors, rowOf(window, dstPitch, scaler.view.y + y) + scaler.view.x + x1, line.data(), count);
      if (y + kRowsAhead <= y2) prefetchRows(scaler, frame, x1, x2, y + kRowsAhead, window, dstPitch);
    }
    finishStreaming();
    return;
  }
  if (count <= kSmallAreaPixels && y2 - y1 < kSmallAreaPixels) {
    sampleSmallArea(scaler, frame, x1, x2, y1, y2, window, dstPitch);
    return;
  }
  thread_local SampledRows kept;
  kept.rows[0] = kept.rows[1] = -1;
  for (int32_t y = y1; y <= y2; ++y) {
    const size_t at = static_cast<size_t>(y);
    if (y + kRowsAhead <= y2) prefetchRows(scaler, frame, x1, x2, y + kRowsAhead, window, dstPitch);
    uint32_t* out = rowOf(window, dstPitch, scaler.view.y + y) + scaler.view.x + x1;
    const uint32_t* upper = sampledRow(kept, scaler, frame, scaler.rows.source[at], x1, x2);
    const uint16_t weight = scaler.rows.weight[at];
    if (weight == 0) {
      putRow(scaler.vectors, out, upper, count);
    } else {
      const uint32_t* lower = sampledRow(kept, scaler, frame, scaler.rows.neighbour[at], x1, x2);
      blendSampledRows(scaler.vectors, upper, lower, weight, out, count, count >= kStreamedRowPixels);
    }
  }
  finishStreaming();
}

void drawWholeScale(const FrameScaler& scaler, const uint32_t* frame, uint32_t* window, int32_t dstPitch) {
  const FrameView& view = scaler.view;
  const int32_t scale = view.scale;
  // The view is inside the window by construction; clip anyway for odd sizes.
  const int32_t rows = std::max(0, std::min(scaler.frameHeight, (scaler.windowHeight - view.y) / scale));
  const int32_t columns = std::max(0, std::min(scaler.frameWidth, (scaler.windowWidth - view.x) / scale));
  // Each window row is made once in a small buffer that stays in the cache,
  // then streamed out as often as the scale repeats it.
  thread_local std::vector<uint32_t> line;
  line.assign(static_cast<size_t>(scaler.windowWidth), kOpaqueBlack);
  for (int32_t y = 0; y < view.y; ++y)
    streamRow(scaler.vectors, rowOf(window, dstPitch, y), line.data(), scaler.windowWidth);
  for (int32_t y = view.y + rows * scale; y < scaler.windowHeight; ++y) {
    streamRow(scaler.vectors, rowOf(window, dstPitch, y), line.data(), scaler.windowWidth);
  }
  for (int32_t r = 0; r < rows; ++r) {
    widenRow(frame + static_cast<int64_t>(r) * scaler.frameWidth, columns, scale, line.data() + view.x);
    for (int32_t k = 0; k < scale; ++k) {
      streamRow(scaler.vectors, rowOf(window, dstPitch, view.y + r * scale + k), line.data(), scaler.windowWidth);
    }
  }
  finishStreaming();
}

// A window area (inclusive corners) in view positions, cut to the view;
// empty (x1 > x2 or y1 > y2) where it misses it.
GfxRect inView(const FrameView& view, const GfxRect& area) {
  GfxRect in;
  in.x1 = std::max(area.x1 - view.x, 0);
  in.x2 = std::min(area.x2 - view.x, view.width - 1);
  in.y1 = std::max(area.y1 - view.y, 0);
  in.y2 = std::min(area.y2 - view.y, view.height - 1);
  return in;
}

}  // namespace

FrameView fitFrame(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight,
                   FrameFit fit) {
  FrameView view;
  if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    view.scale = 0;
    return view;
  }
  const int32_t scale = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
  if (scale >= 1 && fit == FrameFit::WholeSteps) {
    view.scale = scale;
    view.width = frameWidth * scale;
    view.height = frameHeight * scale;
  } else {
    // The side that limits keeps the window's size; the other follows the frame.
    if (int64_t{windowWidth} * frameHeight <= int64_t{windowHeight} * frameWidth) {
      view.width = windowWidth;
      view.height = static_cast<int32_t>(int64_t{windowWidth} * frameHeight / frameWidth);
    } else {
      view.height = windowHeight;
      view.width = static_cast<int32_t>(int64_t{windowHeight} * frameWidth / frameHeight);
    }
    view.width = std::max(view.width, 1);
    view.height = std::max(view.height, 1);
    const bool wholeMultiple = view.width % frameWidth == 0 && view.height % frameHeight == 0 &&
                               view.width / frameWidth == view.height / frameHeight;
    view.scale = wholeMultiple ? view.width / frameWidth : 0;
  }
  view.x = (windowWidth - view.width) / 2;
  view.y = (windowHeight - view.height) / 2;
  return view;
}

bool betweenWholeScales(const FrameView& view, int32_t frameWidth, int32_t frameHeight) {
  return view.scale == 0 && view.width >= frameWidth && view.height >= frameHeight;
}

bool windowToFrame(const FrameView& view, int32_t frameWidth, int32_t frameHeight, int32_t windowX,
                   int32_t windowY, int32_t& frameX, int32_t& frameY) {
  const int32_t x = windowX - view.x;
  const int32_t y = windowY - view.y;
  if (x < 0 || y < 0 || x >= view.width || y >= view.height) return false;
  if (view.scale >= 1) {
    frameX = x / view.scale;
    frameY = y / view.scale;
  } else if (betweenWholeScales(view, frameWidth, frameHeight)) {
    frameX = static_cast<int32_t>((2 * int64_t{x} + 1) * frameWidth / (2 * int64_t{view.width}));
    frameY = static_cast<int32_t>((2 * int64_t{y} + 1) * frameHeight / (2 * int64_t{view.height}));
  } else {
    frameX = static_cast<int32_t>(int64_t{x} * frameWidth / view.width);
    frameY = static_cast<int32_t>(int64_t{y} * frameHeight / view.height);
  }
  return frameX < frameWidth && frameY < frameHeight;
}

FrameScaler makeFrameScaler(int32_t frameWidth, int32_t frameHeight, const FrameView& view, int32_t windowWidth,
                            int32_t windowHeight) {
  FrameScaler scaler;
  scaler.frameWidth = frameWidth;
  scaler.frameHeight = frameHeight;
  scaler.windowWidth = windowWidth;
  scaler.windowHeight = windowHeight;
  scaler.view = view;
  scaler.columns = sampleAxis(frameWidth, view.width);
  scaler.rows = sampleAxis(frameHeight, view.height);
  scaler.vectors = widestScaleVectors();
  return scaler;
}

void drawScaledFrame(const FrameScaler& scaler, const uint32_t* frame, uint32_t* window, int32_t dstPitch) {
  const FrameView& view = scaler.view;
  if (view.scale >= 1) {
    drawWholeScale(scaler, frame, window, dstPitch);
    return;
  }
  for (int32_t y = 0; y < scaler.windowHeight; ++y) {
    uint32_t* row = rowOf(window, dstPitch, y);
    if (y < view.y || y >= view.y + view.height) {
      std::fill(row, row + scaler.windowWidth, kOpaqueBlack);
    } else {
      std::fill(row, row + view.x, kOpaqueBlack);
      std::fill(row + view.x + view.width, row + scaler.windowWidth, kOpaqueBlack);
    }
  }
  sampleArea(scaler, frame, 0, view.width - 1, 0, view.height - 1, window, dstPitch);
}

void drawScaledFrame(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, const FrameView& view,
                     uint32_t* window, int32_t windowWidth, int32_t windowHeight, int32_t dstPitch) {
  drawScaledFrame(makeFrameScaler(frameWidth, frameHeight, view, windowWidth, windowHeight), frame, window,
                  dstPitch);
}

void joinNearbyAreas(std::vector<GfxRect>& areas) {
  // The reel windows of a spinning frame lie 22 columns apart, cut into
  // bands by single rows. Areas no more than a few pixels across (a star's)
  // are left alone: joined, they would mostly scale what did not change.
  constexpr int32_t kColumnsBetween = 32;
  constexpr int32_t kRowsBetween = 2;
  constexpr int32_t kLeastAcross = 8;
  // Areas that few pixels across both ways join nothing either way, so they
  // stay out of the joining's sorts, behind the others.
  auto joining = std::partition(areas.begin(), areas.end(), [](const GfxRect& r) {
                   return r.x2 - r.x1 >= kLeastAcross || r.y2 - r.y1 >= kLeastAcross;
                 }) - areas.begin();
  const auto join = [&](auto order, auto joins) {
    std::sort(areas.begin(), areas.begin() + joining, order);
    ptrdiff_t kept = 0;
    for (ptrdiff_t i = 1; i < joining; ++i) {
      GfxRect& last = areas[static_cast<size_t>(kept)];
      const GfxRect& next = areas[static_cast<size_t>(i)];
      if (joins(last, next)) {
        last = GfxRect{std::min(last.x1, next.x1), std::min(last.y1, next.y1), std::max(last.x2, next.x2),
                       std::max(last.y2, next.y2), false};
      } else {
        areas[static_cast<size_t>(++kept)] = next;
      }
    }
    if (joining > 0) {
      areas.erase(areas.begin() + kept + 1, areas.begin() + joining);
      joining = kept + 1;
    }
  };
  join([](const GfxRect& a, const GfxRect& b) { return std::tie(a.y1, a.y2, a.x1) < std::tie(b.y1, b.y2, b.x1); },
       [](const GfxRect& last, const GfxRect& next) {
         return next.y1 == last.y1 && next.y2 == last.y2 && next.x1 - last.x2 - 1 <= kColumnsBetween &&
                last.y2 - last.y1 >= kLeastAcross;
       });
  join([](const GfxRect& a, const GfxRect& b) { return std::tie(a.x1, a.x2, a.y1) < std::tie(b.x1, b.x2, b.y1); },
       [](const GfxRect& last, const GfxRect& next) {
         return next.x1 == last.x1 && next.x2 == last.x2 && next.y1 - last.y2 - 1 <= kRowsBetween &&
                last.x2 - last.x1 >= kLeastAcross;
       });
  const auto corners = [](const GfxRect& r) { return std::tie(r.y1, r.x1, r.y2, r.x2); };
  std::sort(areas.begin(), areas.end(), [&](const GfxRect& a, const GfxRect& b) { return corners(a) < corners(b); });
  areas.erase(std::unique(areas.begin(), areas.end(),
                          [&](const GfxRect& a, const GfxRect& b) { return corners(a) == corners(b); }),
              areas.end());
}

GfxRect windowAreaOf(const FrameScaler& scaler, const GfxRect& frameArea) {
  GfxRect area;
  positionsReading(scaler.columns, frameArea.x1, frameArea.x2, area.x1, area.x2);
  positionsReading(scaler.rows, frameArea.y1, frameArea.y2, area.y1, area.y2);
  area.x1 += scaler.view.x;
  area.x2 += scaler.view.x;
  area.y1 += scaler.view.y;
  area.y2 += scaler.view.y;
  return area;
}

void prefetchFrameArea(const FrameScaler& scaler, const uint32_t* frame, const GfxRect& area, uint32_t* window,
                       int32_t dstPitch) {
  const GfxRect in = inView(scaler.view, area);
  if (in.x1 > in.x2) return;
  const int32_t last = std::min(in.y2, in.y1 + kRowsAhead - 1);
  for (int32_t y = in.y1; y <= last; ++y) prefetchRows(scaler, frame, in.x1, in.x2, y, window, dstPitch);
}

void scaleFrameArea(const FrameScaler& scaler, const uint32_t* frame, const GfxRect& area, uint32_t* window,
                    int32_t dstPitch) {
  const GfxRect in = inView(scaler.view, area);
  if (in.x1 > in.x2 || in.y1 > in.y2) return;
  sampleArea(scaler, frame, in.x1, in.x2, in.y1, in.y2, window, dstPitch);
}
