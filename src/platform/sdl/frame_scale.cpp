#include "platform/sdl/frame_scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    case 2:
      for (int32_t x = 0; x < width; ++x) dst[2 * x] = dst[2 * x + 1] = src[x];
      return;
    case 3:
      for (int32_t x = 0; x < width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
      return;
    default:
      for (int32_t x = 0; x < width; ++x) std::fill(dst + x * scale, dst + (x + 1) * scale, src[x]);
  }
}

// Copies a row that is written once and not read again: past the cache, so
// a window many times the frame's size costs its writes and no reads.
void streamRow(uint32_t* dst, const uint32_t* src, int32_t count) {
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

}  // namespace

FrameView fitFrame(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight) {
  FrameView view;
  if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    view.scale = 0;
    return view;
  }
  const int32_t scale = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
  if (scale >= 1) {
    view.scale = scale;
    view.width = frameWidth * scale;
    view.height = frameHeight * scale;
  } else {
    view.scale = 0;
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
  }
  view.x = (windowWidth - view.width) / 2;
  view.y = (windowHeight - view.height) / 2;
  return view;
}

bool windowToFrame(const FrameView& view, int32_t frameWidth, int32_t frameHeight, int32_t windowX,
                   int32_t windowY, int32_t& frameX, int32_t& frameY) {
  const int32_t x = windowX - view.x;
  const int32_t y = windowY - view.y;
  if (x < 0 || y < 0 || x >= view.width || y >= view.height) return false;
  if (view.scale >= 1) {
    frameX = x / view.scale;
    frameY = y / view.scale;
  } else {
    frameX = static_cast<int32_t>(int64_t{x} * frameWidth / view.width);
    frameY = static_cast<int32_t>(int64_t{y} * frameHeight / view.height);
  }
  return frameX < frameWidth && frameY < frameHeight;
}

void drawScaledFrame(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, const FrameView& view,
                     uint32_t* window, int32_t windowWidth, int32_t windowHeight, int32_t dstPitch) {
  const uint32_t black = 0xFF000000u;
  const int32_t scale = std::max(view.scale, 1);
  // The view is inside the window by construction; clip anyway for odd sizes.
  const int32_t rows = std::max(0, std::min(frameHeight, (windowHeight - view.y) / scale));
  const int32_t columns = std::max(0, std::min(frameWidth, (windowWidth - view.x) / scale));
  // Each window row is made once in a small buffer that stays in the cache,
  // then streamed out as often as the scale repeats it.
  thread_local std::vector<uint32_t> line;
  line.assign(static_cast<size_t>(windowWidth), black);
  for (int32_t y = 0; y < view.y; ++y) streamRow(rowOf(window, dstPitch, y), line.data(), windowWidth);
  for (int32_t y = view.y + rows * scale; y < windowHeight; ++y) {
    streamRow(rowOf(window, dstPitch, y), line.data(), windowWidth);
  }
  for (int32_t r = 0; r < rows; ++r) {
    widenRow(frame + static_cast<int64_t>(r) * frameWidth, columns, scale, line.data() + view.x);
    for (int32_t k = 0; k < scale; ++k) {
      streamRow(rowOf(window, dstPitch, view.y + r * scale + k), line.data(), windowWidth);
    }
  }
  finishStreaming();
}
