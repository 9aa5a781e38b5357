// The frame as the page's canvas takes it, kept in memory the page shares:
// the game's thread writes what changed and notes where, the page copies
// those boxes at its next animation frame. Plain C++, internal to the
// browser backend.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/gfx.h"

// Who may touch the canvas bytes and the boxes; the page reads and writes
// these words with Atomics.
enum CanvasHolder : int32_t { kCanvasFree = 0, kCanvasWriting = 1, kCanvasCopying = 2 };

// The page reads this as 32-bit words in this order.
struct CanvasFrame {
  static constexpr int32_t kMaxBoxes = 256;
  std::atomic<int32_t> holder{kCanvasFree};
  std::atomic<int32_t> presented{0};  // frames presented so far
  int32_t boxCount = 0;               // boxes changed since the page last copied
  std::array<int32_t, 4 * kMaxBoxes> boxes{};  // x, y, width, height each
};
static_assert(sizeof(std::atomic<int32_t>) == 4 && sizeof(CanvasFrame) == 4 * (3 + 4 * CanvasFrame::kMaxBoxes),
              "the page reads the canvas frame as 32-bit words");

// The area (inclusive corners, inside the frame) of the frame's 0xAARRGGBB
// pixels into the canvas's R, G, B, A bytes, alpha 255: the window has none.
void copyToCanvas(const uint32_t* frame, uint32_t* canvas, int32_t width, const GfxRect& area);

// Notes an area the page has yet to copy, in a box of its own or grown into
// one it borders or overlaps; one box past kMaxBoxes, the boxes become the
// one box around all of them.
void addCanvasBox(CanvasFrame& frame, const GfxRect& area);
