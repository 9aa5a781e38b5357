#include "presentation/machine_canvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

bool isKey(uint32_t pixel) { return (pixel & kRgbMask) == (kKeyColour & kRgbMask); }

void addRun(std::vector<PixelRun>& runs, int32_t row, int32_t x, int32_t end) {
  if (end > x) runs.push_back(PixelRun{row, x, end - x});
}

// Splits every row into what the canvas covers and what it leaves.
void takeRuns(MachineCanvas& cover, const GfxImage& canvas) {
  cover.width = canvas.width;
  cover.height = canvas.height;
  cover.keyed.resize(canvas.pixels.size());
  cover.covered.clear();
  cover.uncovered.clear();
  cover.coveredRows.assign(1, 0);
  cover.uncoveredRows.assign(1, 0);
  for (int32_t y = 0; y < canvas.height; ++y) {
    const uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width;
    uint32_t* keyedRow = cover.keyed.data() + static_cast<size_t>(y) * canvas.width;
    int32_t from = 0;
    bool wasCovered = false;
    for (int32_t x = 0; x < canvas.width; ++x) {
      const bool covers = !isKey(row[x]);
      keyedRow[x] = row[x] & kRgbMask;
      if (covers == wasCovered) continue;
      addRun(covers ? cover.uncovered : cover.covered, y, from, x);
      from = x;
      wasCovered = covers;
    }
    addRun(wasCovered ? cover.covered : cover.uncovered, y, from, canvas.width);
    cover.coveredRows.push_back(cover.covered.size());
    cover.uncoveredRows.push_back(cover.uncovered.size());
  }
}

// std::fill is not vectorised at -O2; these runs are a third of the window.
void fillOpaqueBlack(uint32_t* pixels, int32_t count) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(kOpaqueBlack));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
#endif
  for (; i < count; ++i) pixels[i] = kOpaqueBlack;
}

bool sameSize(const MachineCanvas& cover, const GfxImageInfo& info) {
  return info.width == cover.width && info.height == cover.height && info.bytesPerPixel == 4;
}

uint32_t* rowStart(const GfxImageInfo& info, int32_t row) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(info.pixels) + static_cast<size_t>(row) * info.pitch);
}

// Calls visit(row, x, length) for every part of runs inside rects (all of
// runs without rects); overlapping rects visit a pixel more than once.
template <typename Visit>
void forRunsIn(const std::vector<PixelRun>& runs, const std::vector<size_t>& rowStarts, int32_t height,
               const std::vector<GfxRect>* rects, Visit visit) {
  if (!rects) {
    for (const PixelRun& run : runs) visit(run.row, run.x, run.length);
    return;
  }
  for (const GfxRect& rect : *rects) {
    const int32_t top = std::max(rect.y1, 0);
    const int32_t bottom = std::min(rect.y2, height - 1);
    for (int32_t y = top; y <= bottom; ++y) {
      for (size_t i = rowStarts[y]; i < rowStarts[y + 1]; ++i) {
        const PixelRun& run = runs[i];
        const int32_t from = std::max(run.x, rect.x1);
        const int32_t to = std::min(run.x + run.length - 1, rect.x2);
        if (from <= to) visit(y, from, to - from + 1);
      }
    }
  }
}

}  // namespace

CanvasChange updateMachineCanvas(MachineCanvas& cover, GfxImage* canvas, const GfxImage* machine,
                                 const GfxImage* sign, int32_t signX, int32_t signY, bool signVisible) {
  const bool sameImages = machineCanvasOf(cover, canvas, machine, sign);
  if (sameImages && cover.signShown == signVisible) return CanvasChange::None;
  // Repeating these copies in the same phase would change nothing: the
  // machine restores only what the sign covered, and the sign covers it again.
  gfxBlit(canvas, 0.0f, 0.0f, machine, nullptr, GfxBlitMode::Keyed);
  if (signVisible) gfxBlit(canvas, static_cast<float>(signX), static_cast<float>(signY), sign, nullptr, GfxBlitMode::Opaque);
  cover.canvas = canvas;
  cover.machine = machine;
  cover.sign = sign;
  cover.signShown = signVisible;
  cover.built = canvas != nullptr;
  if (canvas) {
    const int32_t signWidth = sign ? sign->width : 0;
    const int32_t signHeight = sign ? sign->height : 0;
    takeRuns(cover, *canvas);
    cover.signArea = GfxRect{signX, signY, signX + signWidth - 1, signY + signHeight - 1, false};
  }
  return sameImages ? CanvasChange::SignPhase : CanvasChange::Rebuilt;
}

bool machineCanvasOf(const MachineCanvas& cover, const GfxImage* canvas, const GfxImage* machine,
                     const GfxImage* sign) {
  return cover.built && cover.canvas == canvas && cover.machine == machine && cover.sign == sign;
}

void copyMachineCanvas(const MachineCanvas& cover, GfxImage* target, const std::vector<GfxRect>* rects) {
  GfxImageInfo info;
  if (!cover.built || !gfxImageInfo(target, &info)) return;
  if (!sameSize(cover, info)) {
    gfxBlit(target, 0.0f, 0.0f, cover.canvas, nullptr, GfxBlitMode::Keyed);
    return;
  }
  forRunsIn(cover.covered, cover.coveredRows, cover.height, rects, [&](int32_t row, int32_t x, int32_t length) {
    std::memcpy(rowStart(info, row) + x, cover.keyed.data() + static_cast<size_t>(row) * cover.width + x,
                static_cast<size_t>(length) * 4);
  });
}

void clearAroundMachineCanvasAnyPhase(const MachineCanvas& cover, GfxImage* target) {
  clearAroundMachineCanvas(cover, target);
  if (!cover.built) return;
  const GfxRect& sign = cover.signArea;
  gfxBox(target, static_cast<float>(sign.x1), static_cast<float>(sign.y1), static_cast<float>(sign.x2),
         static_cast<float>(sign.y2), kOpaqueBlack, GfxBoxStyle::Filled, false);
}

void clearAroundMachineCanvas(const MachineCanvas& cover, GfxImage* target, const std::vector<GfxRect>* rects) {
  GfxImageInfo info;
  if (!gfxImageInfo(target, &info)) return;
  if (!cover.built || !sameSize(cover, info)) {
    gfxBox(target, 0.0f, 0.0f, static_cast<float>(info.width - 1), static_cast<float>(info.height - 1), kOpaqueBlack,
           GfxBoxStyle::Filled, false);
    return;
  }
  forRunsIn(cover.uncovered, cover.uncoveredRows, cover.height, rects,
            [&](int32_t row, int32_t x, int32_t length) { fillOpaqueBlack(rowStart(info, row) + x, length); });
}


namespace {

// More rectangles than this are not worth keeping apart.
constexpr size_t kPendingLimit = 1024;

void addPending(std::vector<GfxRect>& pending, bool& valid, const std::vector<GfxRect>& rects) {
  if (pending.size() + rects.size() > kPendingLimit) {
    pending.clear();
    valid = false;
    return;
  }
  pending.insert(pending.end(), rects.begin(), rects.end());
}

bool inside(const GfxRect& inner, const GfxRect& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}

}  // namespace

void takeWindowDamage(WindowCanvas& window) {
  std::vector<GfxRect> damage;
  gfxTakeWindowDamage(damage);
  addPending(window.reelDamage, window.reelsShown, damage);
  damage.insert(damage.end(), window.reelsPainted.begin(), window.reelsPainted.end());
  window.reelsPainted.clear();
  damage.erase(std::remove_if(damage.begin(), damage.end(),
                              [&](const GfxRect& rect) {
                                return std::any_of(window.paintedOver.begin(), window.paintedOver.end(),
                                                   [&](const GfxRect& over) { return inside(rect, over); });
                              }),
               damage.end());
  addPending(window.pendingClear, window.cleared, damage);
  addPending(window.pendingCanvas, window.canvasShown, damage);
}

void noteCanvasChange(WindowCanvas& window, const MachineCanvas& cover, CanvasChange change) {
  if (change == CanvasChange::Rebuilt || !cover.built) {
    window = WindowCanvas{};
  } else if (change == CanvasChange::SignPhase) {
    const std::vector<GfxRect> sign{cover.signArea};
    addPending(window.pendingClear, window.cleared, sign);
    addPending(window.pendingCanvas, window.canvasShown, sign);
  }
}

void clearWindowAroundMachine(WindowCanvas& window, const MachineCanvas& cover) {
  takeWindowDamage(window);
  // What is cleared here may lie over the reels too.
  if (!window.cleared) window.reelsShown = false;
  addPending(window.reelDamage, window.reelsShown, window.pendingClear);
  clearAroundMachineCanvas(cover, nullptr, window.cleared ? &window.pendingClear : nullptr);
  window.cleared = cover.built;
  window.pendingClear.clear();
}

void copyMachineCanvasToWindow(WindowCanvas& window, const MachineCanvas& cover) {
  takeWindowDamage(window);
  if (!window.canvasShown) window.reelsShown = false;
  addPending(window.reelDamage, window.reelsShown, window.pendingCanvas);
  copyMachineCanvas(cover, nullptr, window.canvasShown ? &window.pendingCanvas : nullptr);
  window.canvasShown = cover.built;
  window.pendingCanvas.clear();
  window.paintedOver.clear();
}
