/*
 * Creates and frees 32-bit images, describes them, and copies, boxes and clears pixels in them or
 * in the window surface. The drawing operations first resolve the target, then work in inclusive
 * 64-bit spans that are clipped until they fit, and give up when nothing is left. They report the
 * area through noteImageWritten before they fetch the target's pixels and write the rows. Keyed
 * copies go through copyRowKeyed, which on x86-64 picks its routine by processor and elsewhere is
 * a plain loop.
 */
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "platform/gfx.h"
#include "platform/pixels.h"
#include "platform/platform_window.h"

namespace {

// Larger images are refused rather than risk an allocation the size of memory.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Still nullptr when there is no window surface, so callers test the result before using it.
GfxImage* resolveTarget(GfxImage* target) { return target ? target : windowSurface(); }

// Inclusive span [lo, hi] on one axis.
struct Span {
  int64_t lo;
  int64_t hi;
};

Span ordered(int64_t a, int64_t b) { return a <= b ? Span{a, b} : Span{b, a}; }

// A span wholly outside comes back reversed, which empty() detects: on size 10, {12, 15} becomes
// {12, 9} and {-5, -2} becomes {0, -2}.
Span clampSpan(Span span, int64_t size) { return {std::max<int64_t>(span.lo, 0), std::min<int64_t>(span.hi, size - 1)}; }

bool empty(Span span) { return span.lo > span.hi; }

// Masking a source pixel does two jobs: the key test ignores alpha, and what is then written has
// alpha 0.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kKeyRgb = 0x00FF00FFu;

#if defined(__x86_64__)

// Keyed row copy: key-colour pixels leave the target alone, the rest arrive
// with alpha 0. Blocks that are all key or all picture (the usual case in
// large areas) skip the blend and the read of the target.
void copyRowKeyedSse2(uint32_t* dst, const uint32_t* src, int64_t count) {
  const __m128i rgbMask = _mm_set1_epi32(static_cast<int>(kRgbMask));
  const __m128i keyRgb = _mm_set1_epi32(static_cast<int>(kKeyRgb));
  int64_t i = 0;
  // Eight pixels a round in two registers. Loads and stores are the unaligned kind because a
  // clipped row can start at any column.
  for (; i + 8 <= count; i += 8) {
    __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), rgbMask);
    __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4)), rgbMask);
    __m128i keyA = _mm_cmpeq_epi32(a, keyRgb);
    __m128i keyB = _mm_cmpeq_epi32(b, keyRgb);
    // Packing narrows each pixel's compare result to 16 bits, so movemask yields two bits per
    // pixel: 0xFFFF means all eight are key, 0 means none is.
    int keyBits = _mm_movemask_epi8(_mm_packs_epi32(keyA, keyB));
    if (keyBits == 0xFFFF) continue;
    auto* out = reinterpret_cast<__m128i*>(dst + i);
    if (keyBits != 0) {
      // The key mask is all ones or all zeros per pixel, so this keeps the target where the source
      // is key and takes the masked source elsewhere.
      a = _mm_or_si128(_mm_and_si128(keyA, _mm_loadu_si128(out)), _mm_andnot_si128(keyA, a));
      b = _mm_or_si128(_mm_and_si128(keyB, _mm_loadu_si128(out + 1)), _mm_andnot_si128(keyB, b));
    }
    _mm_storeu_si128(out, a);
    _mm_storeu_si128(out + 1, b);
  }
  // The last zero to seven pixels, one at a time, so nothing beyond count is read or written.
  for (; i < count; ++i) {
    uint32_t p = src[i] & kRgbMask;
    dst[i] = p == kKeyRgb ? dst[i] : p;
  }
}


// The same in 32-byte steps, twice as fast where the processor has AVX2.
__attribute__((target("avx2"))) void copyRowKeyedAvx2(uint32_t* dst, const uint32_t* src, int64_t count) {
  const __m256i rgbMask = _mm256_set1_epi32(static_cast<int>(kRgbMask));
  const __m256i keyRgb = _mm256_set1_epi32(static_cast<int>(kKeyRgb));
  const __m256i allOnes = _mm256_set1_epi32(-1);
  int64_t i = 0;
  for (; i + 16 <= count; i += 16) {
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), rgbMask);
    __m256i b = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8)), rgbMask);
    __m256i keyA = _mm256_cmpeq_epi32(a, keyRgb);
    __m256i keyB = _mm256_cmpeq_epi32(b, keyRgb);
    __m256i anyKey = _mm256_or_si256(keyA, keyB);
    // testz is true when no pixel is key, and the block is stored directly. testc against all ones
    // is true when every pixel is key, and the block is skipped.
    if (!_mm256_testz_si256(anyKey, anyKey)) {
      if (_mm256_testc_si256(_mm256_and_si256(keyA, keyB), allOnes)) continue;
      a = _mm256_blendv_epi8(a, _mm256_loadu_si256(out), keyA);
      b = _mm256_blendv_epi8(b, _mm256_loadu_si256(out + 1), keyB);
    }
    _mm256_storeu_si256(out, a);
    _mm256_storeu_si256(out + 1, b);
  }
  // Up to 15 pixels remain. A row of 30 takes 16 here, then 8 in the SSE2 loop and 6 in its
  // single-pixel tail.
  copyRowKeyedSse2(dst + i, src + i, count - i);
}

using KeyedRowCopy = void (*)(uint32_t*, const uint32_t*, int64_t);

// The check happens at run time, so one build also runs on processors without AVX2.
KeyedRowCopy pickKeyedRowCopy() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? copyRowKeyedAvx2 : copyRowKeyedSse2;
}

void copyRowKeyed(uint32_t* dst, const uint32_t* src, int64_t count) {
  // A function-local static is set once, on the first call, even if threads race for it.
  static const KeyedRowCopy chosen = pickKeyedRowCopy();
  chosen(dst, src, count);
}

#else

void copyRowKeyed(uint32_t* dst, const uint32_t* src, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    uint32_t p = src[i] & kRgbMask;
    dst[i] = p == kKeyRgb ? dst[i] : p;
  }
}

#endif

// Clips before reporting, so a rectangle wholly outside the image writes nothing and reports no
// damage.
void fillRect(GfxImage& image, Span xs, Span ys, uint32_t colour) {
  xs = clampSpan(xs, image.width);
  ys = clampSpan(ys, image.height);
  if (empty(xs) || empty(ys)) return;
  noteImageWritten(image, xs.lo, ys.lo, xs.hi, ys.hi);
  for (int64_t y = ys.lo; y <= ys.hi; ++y) {
    uint32_t* row = imagePixels(image) + y * image.width;
    fillPixels(row + xs.lo, xs.hi - xs.lo + 1, colour);
  }
}

}  // namespace

GfxImage* gfxCreateImage(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The product is taken in 64 bits, where two 32-bit sizes cannot overflow. 16384 x 16384 is
  // exactly the limit, 1 GiB of pixels.
  if (int64_t{width} * height > kMaxPixels) return nullptr;
  GfxImage* image = new (std::nothrow) GfxImage;
  if (!image) return nullptr;
  // The pixel buffer can throw on allocation; the half-made image is then freed. The size is set
  // only once the buffer exists.
  try {
    image->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kKeyColour);
  } catch (...) {
    delete image;
    return nullptr;
  }
  image->width = width;
  image->height = height;
  return image;
}

void gfxDestroyImage(GfxImage* image) { delete image; }

int gfxImageInfo(GfxImage* image, GfxImageInfo* info) {
  GfxImage* described = resolveTarget(image);
  if (!described || !info) return 0;
  info->width = described->width;
  info->height = described->height;
  info->bytesPerPixel = 4;
  info->pitch = described->width * 4;
  info->pixels = imagePixels(*described);
  return 1;
}

void gfxBlit(GfxImage* target, float x, float y, const GfxImage* source, const GfxRect* rect,
             GfxBlitMode mode) {
  target = resolveTarget(target);
  if (!target || !source || source->width <= 0 || source->height <= 0) return;

  Span xs{0, source->width - 1};
  Span ys{0, source->height - 1};
  if (rect) {
    // Summed in 64 bits so a large offset cannot wrap. Corners are inclusive: x1 = 10 with a
    // relative x2 of 5 covers 10..15, six columns.
    int64_t x2 = rect->relative ? int64_t{rect->x1} + rect->x2 : rect->x2;
    int64_t y2 = rect->relative ? int64_t{rect->y1} + rect->y2 : rect->y2;
    xs = clampSpan(ordered(rect->x1, x2), source->width);
    ys = clampSpan(ordered(rect->y1, y2), source->height);
    if (empty(xs) || empty(ys)) return;
  }

  // The clamped top-left lands at (x, y); then clip to the target.
  int64_t dx = roundPosition(x);
  int64_t dy = roundPosition(y);
  // What hangs over the left or top edge is cut from the source instead: x = -3 with columns 0..9
  // copies columns 3..9 to target column 0.
  if (dx < 0) {
    xs.lo -= dx;
    dx = 0;
  }
  if (dy < 0) {
    ys.lo -= dy;
    dy = 0;
  }
  // Cuts the far side to the room left: at dx = 95 on a target 100 wide, columns 0..9 shrink to
  // 0..4. A start beyond the edge leaves an empty span.
  xs.hi = std::min(xs.hi, xs.lo + (target->width - dx) - 1);
  ys.hi = std::min(ys.hi, ys.lo + (target->height - dy) - 1);
  if (empty(xs) || empty(ys)) return;

  int64_t width = xs.hi - xs.lo + 1;
  int64_t rows = ys.hi - ys.lo + 1;
  int64_t srcPitch = source->width;
  const uint32_t* src = imagePixels(*source) + ys.lo * srcPitch + xs.lo;

  // Copying an image onto itself reads from a snapshot of the area.
  std::vector<uint32_t> snapshot;
  // Without the snapshot, overlapping areas would read pixels this copy has already overwritten.
  // Its rows are packed, hence the new source pitch.
  if (source == target) {
    snapshot.resize(static_cast<size_t>(width * rows));
    for (int64_t r = 0; r < rows; ++r) std::memcpy(&snapshot[r * width], src + r * srcPitch, width * 4);
    src = snapshot.data();
    srcPitch = width;
  }

  noteImageWritten(*target, dx, dy, dx + width - 1, dy + rows - 1);
  uint32_t* dst = imagePixels(*target) + dy * target->width + dx;
  for (int64_t r = 0; r < rows; ++r) {
    if (mode == GfxBlitMode::Opaque)
      std::memcpy(dst, src, static_cast<size_t>(width) * 4);
    else
      copyRowKeyed(dst, src, width);
    src += srcPitch;
    dst += target->width;
  }
}

void gfxBox(GfxImage* target, float x1, float y1, float x2, float y2, uint32_t colour, GfxBoxStyle style,
            bool relative) {
  target = resolveTarget(target);
  if (!target) return;
  int64_t left = roundPosition(x1);
  int64_t top = roundPosition(y1);
  // Position and offset are rounded separately, then added: 1.5 with a relative 1.5 gives 2 + 2 =
  // 4, not 3.
  int64_t right = relative ? left + roundPosition(x2) : roundPosition(x2);
  int64_t bottom = relative ? top + roundPosition(y2) : roundPosition(y2);
  Span xs = ordered(left, right);
  Span ys = ordered(top, bottom);
  if (style == GfxBoxStyle::Filled) {
    fillRect(*target, xs, ys, colour);
    return;
  }
  // Each edge is clipped on its own, so an edge outside the target disappears instead of being
  // drawn along the border.
  fillRect(*target, xs, {ys.lo, ys.lo}, colour);
  fillRect(*target, xs, {ys.hi, ys.hi}, colour);
  fillRect(*target, {xs.lo, xs.lo}, ys, colour);
  fillRect(*target, {xs.hi, xs.hi}, ys, colour);
}

void gfxClear() {
  GfxImage* surface = windowSurface();
  if (!surface) return;
  noteImageWritten(*surface, 0, 0, surface->width - 1, surface->height - 1);
  fillPixels(imagePixels(*surface), int64_t{surface->width} * surface->height, kOpaqueBlack);
}
