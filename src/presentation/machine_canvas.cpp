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

struct Area {
  int32_t x1, y1, x2, y2;  // x2, y2 exclusive
  bool contains(int32_t x, int32_t y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

void addRun(std::vector<PixelRun>& runs, int32_t row, int32_t x, int32_t end) {
  if (end > x) runs.push_back(PixelRun{row, x, end - x});
}

// Splits every row into what the canvas covers and what it leaves; the sign
// area counts as left for the background whatever it holds now.
void takeRuns(MachineCanvas& cover, const GfxImage& canvas, const Area& signArea) {
  cover.width = canvas.width;
  cover.height = canvas.height;
  cover.keyed.resize(canvas.pixels.size());
  cover.covered.clear();
  cover.uncovered.clear();
  for (int32_t y = 0; y < canvas.height; ++y) {
    const uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width;
    uint32_t* keyedRow = cover.keyed.data() + static_cast<size_t>(y) * canvas.width;
    int32_t coveredFrom = 0;
    int32_t uncoveredFrom = 0;
    bool wasCovered = false;
    bool wasUncovered = false;
    for (int32_t x = 0; x < canvas.width; ++x) {
      const bool covers = !isKey(row[x]);
      keyedRow[x] = row[x] & kRgbMask;
      if (covers != wasCovered) {
        if (covers) coveredFrom = x;
        else addRun(cover.covered, y, coveredFrom, x);
        wasCovered = covers;
      }
      const bool leaves = !covers || signArea.contains(x, y);
      if (leaves != wasUncovered) {
        if (leaves) uncoveredFrom = x;
        else addRun(cover.uncovered, y, uncoveredFrom, x);
        wasUncovered = leaves;
      }
    }
    if (wasCovered) addRun(cover.covered, y, coveredFrom, canvas.width);
    if (wasUncovered) addRun(cover.uncovered, y, uncoveredFrom, canvas.width);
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

}  // namespace

void updateMachineCanvas(MachineCanvas& cover, GfxImage* canvas, const GfxImage* machine, const GfxImage* sign,
                         int32_t signX, int32_t signY, bool signVisible) {
  if (machineCanvasOf(cover, canvas, machine, sign) && cover.signShown == signVisible) return;
  // Repeating these copies in the same phase would change nothing: the
  // machine restores only what the sign covered, and the sign covers it again.
  gfxBlit(canvas, 0.0f, 0.0f, machine, nullptr, GfxBlitMode::Keyed);
  if (signVisible) gfxBlit(canvas, static_cast<float>(signX), static_cast<float>(signY), sign, nullptr, GfxBlitMode::Opaque);
  cover.canvas = canvas;
  cover.machine = machine;
  cover.sign = sign;
  cover.signShown = signVisible;
  cover.built = canvas != nullptr;
  if (!canvas) return;
  const int32_t signWidth = sign ? sign->width : 0;
  const int32_t signHeight = sign ? sign->height : 0;
  takeRuns(cover, *canvas, Area{signX, signY, signX + signWidth, signY + signHeight});
}

bool machineCanvasOf(const MachineCanvas& cover, const GfxImage* canvas, const GfxImage* machine,
                     const GfxImage* sign) {
  return cover.built && cover.canvas == canvas && cover.machine == machine && cover.sign == sign;
}

void copyMachineCanvas(const MachineCanvas& cover, GfxImage* target) {
  GfxImageInfo info;
  if (!cover.built || !gfxImageInfo(target, &info)) return;
  if (!sameSize(cover, info)) {
    gfxBlit(target, 0.0f, 0.0f, cover.canvas, nullptr, GfxBlitMode::Keyed);
    return;
  }
  for (const PixelRun& run : cover.covered)
    std::memcpy(rowStart(info, run.row) + run.x, cover.keyed.data() + static_cast<size_t>(run.row) * cover.width + run.x,
                static_cast<size_t>(run.length) * 4);
}

void clearAroundMachineCanvas(const MachineCanvas& cover, GfxImage* target) {
  GfxImageInfo info;
  if (!gfxImageInfo(target, &info)) return;
  if (!cover.built || !sameSize(cover, info)) {
    gfxBox(target, 0.0f, 0.0f, static_cast<float>(info.width - 1), static_cast<float>(info.height - 1), kOpaqueBlack,
           GfxBoxStyle::Filled, false);
    return;
  }
  for (const PixelRun& run : cover.uncovered) fillOpaqueBlack(rowStart(info, run.row) + run.x, run.length);
}

void resetMachineCanvas(MachineCanvas& cover) { cover = MachineCanvas{}; }
