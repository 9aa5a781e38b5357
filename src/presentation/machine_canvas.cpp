#include "presentation/machine_canvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

bool isKey(uint32_t pixel) { return (pixel & kRgbMask) == (kKeyColour & kRgbMask); }

void addRun(std::vector<PixelRun>& runs, int32_t row, int32_t x, int32_t end) {
  if (end > x) runs.push_back(PixelRun{row, x, end - x});
}

// Splits row y into what the canvas covers and what it leaves, and keeps the
// row as a keyed copy writes it.
void scanRow(MachineCanvas& cover, const GfxImage& canvas, int32_t y, std::vector<PixelRun>& covered,
             std::vector<PixelRun>& uncovered) {
  const uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width;
  uint32_t* keyedRow = cover.keyed.data() + static_cast<size_t>(y) * canvas.width;
  int32_t from = 0;
  bool wasCovered = false;
  for (int32_t x = 0; x < canvas.width; ++x) {
    const bool covers = !isKey(row[x]);
    keyedRow[x] = row[x] & kRgbMask;
    if (covers == wasCovered) continue;
    addRun(covers ? uncovered : covered, y, from, x);
    from = x;
    wasCovered = covers;
  }
  addRun(wasCovered ? covered : uncovered, y, from, canvas.width);
}

// Puts fresh runs (row first + i starting at freshStarts[i]) in place of the
// runs of rows first..last.
void replaceRows(std::vector<PixelRun>& runs, std::vector<size_t>& rowStarts, int32_t first, int32_t last,
                 const std::vector<PixelRun>& fresh, const std::vector<size_t>& freshStarts) {
  const size_t begin = rowStarts[first];
  const size_t end = rowStarts[last + 1];
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(begin), runs.begin() + static_cast<std::ptrdiff_t>(end));
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(begin), fresh.begin(), fresh.end());
  for (int32_t i = 0; i <= last - first; ++i) rowStarts[first + i] = begin + freshStarts[i];
  for (size_t y = static_cast<size_t>(last) + 1; y < rowStarts.size(); ++y) rowStarts[y] = rowStarts[y] - end + begin + fresh.size();
}

// Takes rows first..last of the canvas again; every row when the canvas has
// another size than the one taken before.
void takeRuns(MachineCanvas& cover, const GfxImage& canvas, int32_t first, int32_t last) {
  if (cover.width != canvas.width || cover.height != canvas.height ||
      cover.coveredRows.size() != static_cast<size_t>(canvas.height) + 1) {
    cover.width = canvas.width;
    cover.height = canvas.height;
    cover.keyed.assign(canvas.pixels.size(), 0);
    cover.covered.clear();
    cover.uncovered.clear();
    cover.coveredRows.assign(static_cast<size_t>(canvas.height) + 1, 0);
    cover.uncoveredRows.assign(static_cast<size_t>(canvas.height) + 1, 0);
    first = 0;
    last = canvas.height - 1;
  }
  first = std::max(first, 0);
  last = std::min(last, canvas.height - 1);
  if (first > last) return;
  std::vector<PixelRun> covered, uncovered;
  std::vector<size_t> coveredStarts, uncoveredStarts;
  for (int32_t y = first; y <= last; ++y) {
    coveredStarts.push_back(covered.size());
    uncoveredStarts.push_back(uncovered.size());
    scanRow(cover, canvas, y, covered, uncovered);
  }
  replaceRows(cover.covered, cover.coveredRows, first, last, covered, coveredStarts);
  replaceRows(cover.uncovered, cover.uncoveredRows, first, last, uncovered, uncoveredStarts);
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
  const int32_t signWidth = sign ? sign->width : 0;
  const int32_t signHeight = sign ? sign->height : 0;
  const GfxRect signArea{signX, signY, signX + signWidth - 1, signY + signHeight - 1, false};
  if (sameImages) {
    // A new phase: the machine's keyed copy changes nothing outside the sign
    // area, where the canvas already holds it, so it is copied there only.
    const GfxRect inside{std::max(signArea.x1, 0), std::max(signArea.y1, 0), std::min(signArea.x2, canvas->width - 1),
                         std::min(signArea.y2, canvas->height - 1), false};
    if (inside.x1 <= inside.x2 && inside.y1 <= inside.y2)
      gfxBlit(canvas, static_cast<float>(inside.x1), static_cast<float>(inside.y1), machine, &inside,
              GfxBlitMode::Keyed);
  } else {
    gfxBlit(canvas, 0.0f, 0.0f, machine, nullptr, GfxBlitMode::Keyed);
  }
  if (signVisible) gfxBlit(canvas, static_cast<float>(signX), static_cast<float>(signY), sign, nullptr, GfxBlitMode::Opaque);
  cover.canvas = canvas;
  cover.machine = machine;
  cover.sign = sign;
  cover.signShown = signVisible;
  cover.built = canvas != nullptr;
  if (canvas) {
    if (sameImages)
      takeRuns(cover, *canvas, signArea.y1, signArea.y2);
    else
      takeRuns(cover, *canvas, 0, canvas->height - 1);
    cover.signArea = signArea;
  }
  return sameImages ? CanvasChange::SignPhase : CanvasChange::Rebuilt;
}

bool machineCanvasOf(const MachineCanvas& cover, const GfxImage* canvas, const GfxImage* machine,
                     const GfxImage* sign) {
  return cover.built && cover.canvas == canvas && cover.machine == machine && cover.sign == sign;
}

bool canvasCoversAny(const MachineCanvas& cover, const GfxRect& rect) {
  if (!cover.built) return false;
  bool covers = false;
  const std::vector<GfxRect> rects{rect};
  forRunsIn(cover.covered, cover.coveredRows, cover.height, &rects, [&](int32_t, int32_t, int32_t) { covers = true; });
  return covers;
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

bool overlap(const GfxRect& a, const GfxRect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Keeps for the layer what lies over it; a layer that was never shown needs
// nothing kept.
void addLayerDamage(LayerDamage& layer, const std::vector<GfxRect>& rects) {
  if (!layer.shown) return;
  for (const GfxRect& rect : rects) {
    if (!overlap(rect, layer.bounds)) continue;
    if (layer.rects.size() >= kPendingLimit) {
      layer.rects.clear();
      layer.shown = false;
      return;
    }
    layer.rects.push_back(rect);
  }
}

void addDamageToLayers(WindowCanvas& window, const std::vector<GfxRect>& rects) {
  for (LayerDamage& layer : window.layers) addLayerDamage(layer, rects);
}

void hideLayers(WindowCanvas& window) {
  for (LayerDamage& layer : window.layers) {
    layer.shown = false;
    layer.rects.clear();
  }
}

}  // namespace

LayerDamage& layerDamage(WindowCanvas& window, WindowLayer layer) {
  return window.layers[static_cast<size_t>(layer)];
}

const std::vector<GfxRect>& damageOver(LayerDamage& layer) {
  const auto key = [](const GfxRect& r) { return std::make_tuple(r.y1, r.x1, r.y2, r.x2); };
  std::sort(layer.rects.begin(), layer.rects.end(), [&](const GfxRect& a, const GfxRect& b) { return key(a) < key(b); });
  layer.rects.erase(std::unique(layer.rects.begin(), layer.rects.end(),
                                [&](const GfxRect& a, const GfxRect& b) { return key(a) == key(b); }),
                    layer.rects.end());
  return layer.rects;
}

void forgetWindow(WindowCanvas& window) {
  WindowCanvas fresh;
  for (size_t i = 0; i < kWindowLayerCount; ++i) fresh.layers[i].bounds = window.layers[i].bounds;
  window = std::move(fresh);
}

namespace {

// Leaves for the clear and the canvas what a layer will not paint over.
void leavePending(WindowCanvas& window, std::vector<GfxRect>& damage) {
  damage.erase(std::remove_if(damage.begin(), damage.end(),
                              [&](const GfxRect& rect) {
                                return std::any_of(window.paintedOver.begin(), window.paintedOver.end(),
                                                   [&](const GfxRect& over) { return inside(rect, over); });
                              }),
               damage.end());
  addPending(window.pendingClear, window.cleared, damage);
  addPending(window.pendingCanvas, window.canvasShown, damage);
}

}  // namespace

void takeWindowDamage(WindowCanvas& window) {
  std::vector<GfxRect> damage;
  gfxTakeWindowDamage(damage);
  addDamageToLayers(window, damage);
  leavePending(window, damage);
}

namespace {

// What a layer painted, as damage to the layers drawn after it.
std::vector<GfxRect> takePaint(WindowCanvas& window, WindowLayer layer) {
  std::vector<GfxRect> painted;
  gfxTakeWindowDamage(painted);
  for (size_t i = static_cast<size_t>(layer) + 1; i < kWindowLayerCount; ++i)
    addLayerDamage(window.layers[i], painted);
  return painted;
}

}  // namespace

void takeLayerPaint(WindowCanvas& window, WindowLayer layer) {
  const std::vector<GfxRect> painted = takePaint(window, layer);
  window.layersPainted.insert(window.layersPainted.end(), painted.begin(), painted.end());
}

void takeKeyedLayerPaint(WindowCanvas& window, WindowLayer layer) {
  const std::vector<GfxRect> painted = takePaint(window, layer);
  std::vector<GfxRect>& kept = layerDamage(window, layer).painted;
  for (const GfxRect& rect : painted)
    if (std::none_of(kept.begin(), kept.end(), [&](const GfxRect& old) { return inside(rect, old); }))
      kept.push_back(rect);
}

void releaseKeyedLayer(WindowCanvas& window, WindowLayer layer) {
  LayerDamage& damage = layerDamage(window, layer);
  leavePending(window, damage.painted);
  damage.painted.clear();
  damage.shown = false;
  damage.rects.clear();
}

void noteCanvasChange(WindowCanvas& window, const MachineCanvas& cover, CanvasChange change) {
  if (change == CanvasChange::Rebuilt || !cover.built) {
    forgetWindow(window);
  } else if (change == CanvasChange::SignPhase) {
    const std::vector<GfxRect> sign{cover.signArea};
    addPending(window.pendingClear, window.cleared, sign);
    addPending(window.pendingCanvas, window.canvasShown, sign);
  }
}

void clearWindowAroundMachine(WindowCanvas& window, const MachineCanvas& cover) {
  takeWindowDamage(window);
  // Only now, when this frame's layers have promised what they paint.
  leavePending(window, window.layersPainted);
  window.layersPainted.clear();
  // What is cleared here may lie under the layers too.
  if (!window.cleared) hideLayers(window);
  addDamageToLayers(window, window.pendingClear);
  clearAroundMachineCanvas(cover, nullptr, window.cleared ? &window.pendingClear : nullptr);
  window.cleared = cover.built;
  window.pendingClear.clear();
}

void copyMachineCanvasToWindow(WindowCanvas& window, const MachineCanvas& cover) {
  takeWindowDamage(window);
  if (!window.canvasShown) hideLayers(window);
  addDamageToLayers(window, window.pendingCanvas);
  copyMachineCanvas(cover, nullptr, window.canvasShown ? &window.pendingCanvas : nullptr);
  window.canvasShown = cover.built;
  window.pendingCanvas.clear();
  window.paintedOver.clear();
}

namespace {

constexpr int32_t kHiddenBlock = 4;

bool sameRect(const GfxRect& a, const GfxRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The bits of pixels x..x + length - 1 of a row, one word at a time.
template <typename Visit>
void forWordsOf(int32_t x, int32_t length, Visit visit) {
  for (const int32_t end = x + length; x < end;) {
    const int32_t bit = x % 64;
    const int32_t count = std::min(64 - bit, end - x);
    visit(x / 64, (count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1) << bit);
    x += count;
  }
}

void setBits(uint64_t* row, int32_t x, int32_t length) {
  forWordsOf(x, length, [&](int32_t word, uint64_t bits) { row[word] |= bits; });
}

bool allBits(const uint64_t* row, int32_t x, int32_t length) {
  bool all = true;
  forWordsOf(x, length, [&](int32_t word, uint64_t bits) { all = all && (row[word] & bits) == bits; });
  return all;
}

}  // namespace

void updateHiddenMask(HiddenMask& mask, const MachineCanvas& cover, const std::vector<GfxRect>& over) {
  const bool same = mask.built == cover.built && mask.canvas == cover.canvas && mask.signShown == cover.signShown &&
                    mask.over.size() == over.size() && std::equal(over.begin(), over.end(), mask.over.begin(), sameRect);
  if (same) return;
  mask.built = cover.built;
  mask.canvas = cover.canvas;
  mask.signShown = cover.signShown;
  mask.over = over;
  const int32_t width = cover.built ? cover.width : 0;
  const int32_t height = cover.built ? cover.height : 0;
  // Pixel by pixel first, then a block's bit where all of its pixels are hidden.
  const int32_t pixelWords = (width + 63) / 64;
  std::vector<uint64_t> pixels(static_cast<size_t>(pixelWords) * static_cast<size_t>(height), 0);
  const auto row = [&](int32_t y) { return pixels.data() + static_cast<size_t>(y) * pixelWords; };
  for (const PixelRun& run : cover.covered) setBits(row(run.row), run.x, run.length);
  for (const GfxRect& rect : over) {
    const int32_t x1 = std::max(rect.x1, 0), x2 = std::min(rect.x2, width - 1);
    for (int32_t y = std::max(rect.y1, 0); y <= std::min(rect.y2, height - 1); ++y)
      if (x1 <= x2) setBits(row(y), x1, x2 - x1 + 1);
  }
  mask.blocksWide = width / kHiddenBlock;
  mask.blocksHigh = height / kHiddenBlock;
  mask.words = (mask.blocksWide + 63) / 64;
  mask.bits.assign(static_cast<size_t>(mask.words) * static_cast<size_t>(mask.blocksHigh), 0);
  for (int32_t by = 0; by < mask.blocksHigh; ++by)
    for (int32_t bx = 0; bx < mask.blocksWide; ++bx) {
      bool hidden = true;
      for (int32_t y = by * kHiddenBlock; hidden && y < (by + 1) * kHiddenBlock; ++y)
        hidden = allBits(row(y), bx * kHiddenBlock, kHiddenBlock);
      if (hidden) setBits(mask.bits.data() + static_cast<size_t>(by) * mask.words, bx, 1);
    }
}

bool maskHides(const HiddenMask& mask, const GfxRect& rect) {
  if (rect.x1 < 0 || rect.y1 < 0 || rect.x1 > rect.x2 || rect.y1 > rect.y2) return false;
  const int32_t bx1 = rect.x1 / kHiddenBlock, bx2 = rect.x2 / kHiddenBlock;
  const int32_t by2 = rect.y2 / kHiddenBlock;
  if (bx2 >= mask.blocksWide || by2 >= mask.blocksHigh) return false;
  for (int32_t by = rect.y1 / kHiddenBlock; by <= by2; ++by)
    if (!allBits(mask.bits.data() + static_cast<size_t>(by) * mask.words, bx1, bx2 - bx1 + 1)) return false;
  return true;
}
