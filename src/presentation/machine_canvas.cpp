/*
 * Draws the machine and its sign into one canvas and records each row as runs of covered and
 * key-coloured pixels, so later passes touch only the pixels they need. updateMachineCanvas draws
 * first and then rescans the rows that changed. On a target of the canvas's size,
 * copyMachineCanvas writes the covered runs and clearAroundMachineCanvas blackens the others, so
 * the two together fill it. The images are remembered by address, and a target of another size is
 * still copied from the canvas itself, so the canvas must stay alive as long as the cover is used.
 */
#include "presentation/machine_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/pixels.h"

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;

bool isKey(uint32_t pixel) { return (pixel & kRgbMask) == (kKeyColour & kRgbMask); }

// The end is exclusive. Empty runs are dropped, which happens when a row's first pixel is covered,
// because scanRow starts out as uncovered.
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
    // The top byte is cleared here once, so copyMachineCanvas can move whole runs with memcpy.
    keyedRow[x] = row[x] & kRgbMask;
    if (covers == wasCovered) continue;
    // A change of state closes the run before it. In a row of five with pixels 2 and 3 covered, x
    // = 2 adds uncovered 0 to 1, x = 4 adds covered 2 to 3, and the call after the loop adds
    // uncovered 4.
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
  // The start list has one entry more than there are rows, so last + 1 is valid even for the
  // bottom row. Both bounds are read before the starts are overwritten.
  const size_t end = rowStarts[last + 1];
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(begin), runs.begin() + static_cast<std::ptrdiff_t>(end));
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(begin), fresh.begin(), fresh.end());
  for (int32_t i = 0; i <= last - first; ++i) rowStarts[first + i] = begin + freshStarts[i];
  // Later rows move by the difference in run count. If the replaced rows held runs 2 to 4 (begin
  // 2, end 5) and one fresh run takes their place, a start of 5 becomes 3. Subtracting end first
  // can't go below zero, as later starts are at least end.
  for (size_t y = static_cast<size_t>(last) + 1; y < rowStarts.size(); ++y) rowStarts[y] = rowStarts[y] - end + begin + fresh.size();
}

// Takes rows first..last of the canvas again; every row when the canvas has
// another size than the one taken before.
void takeRuns(MachineCanvas& cover, const GfxImage& canvas, int32_t first, int32_t last) {
  // The row list is checked as well because a cover that has never been filled has no closing
  // entry, even if its size happens to match.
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
  // The sign may hang over the canvas's edge, so its rows are clipped before they index anything.
  first = std::max(first, 0);
  last = std::min(last, canvas.height - 1);
  if (first > last) return;
  // Fresh runs are gathered on the side, so each long list is spliced once, not once a row.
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

bool sameSize(const MachineCanvas& cover, const GfxImageInfo& info) {
  return info.width == cover.width && info.height == cover.height && info.bytesPerPixel == 4;
}

uint32_t* rowStart(const GfxImageInfo& info, int32_t row) {
  // The pitch is in bytes, so the row offset is added to a byte pointer.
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
        // A run at x = 10 of length 5 covers 10 to 14; a rectangle from 12 to 20 leaves a visit at
        // 12 of length 3. The rectangle's sides need no clipping to the canvas, since runs never
        // leave it.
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
  // Without a sign the size is 0 and the area comes out empty, with x2 one less than x1.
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
    // A keyed copy leaves the canvas as it was wherever the machine has key colour, so those
    // pixels count as uncovered only if the canvas already held key colour there.
    gfxBlit(canvas, 0.0f, 0.0f, machine, nullptr, GfxBlitMode::Keyed);
  }
  // Drawn after the machine, so the sign lies on top. When it is hidden, the machine copied above
  // has already taken its place.
  if (signVisible) gfxBlit(canvas, static_cast<float>(signX), static_cast<float>(signY), sign, nullptr, GfxBlitMode::Opaque);
  cover.canvas = canvas;
  cover.machine = machine;
  cover.sign = sign;
  cover.signShown = signVisible;
  cover.built = canvas != nullptr;
  if (canvas) {
    // The drawing must be finished by now, as the runs are read back from the canvas. A change of
    // phase rescans only the sign's rows.
    if (sameImages)
      takeRuns(cover, *canvas, signArea.y1, signArea.y2);
    else
      takeRuns(cover, *canvas, 0, canvas->height - 1);
    cover.signArea = signArea;
  }
  return sameImages ? CanvasChange::SignPhase : CanvasChange::Rebuilt;
}

// Compares addresses, not pixels: an image redrawn in place still counts as the same. Until
// something is built the answer is false, even for null images.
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
  // The runs fit only a 32-bit target of the canvas's size. Another target gets the whole canvas,
  // whatever rects says.
  if (!sameSize(cover, info)) {
    gfxBlit(target, 0.0f, 0.0f, cover.canvas, nullptr, GfxBlitMode::Keyed);
    return;
  }
  forRunsIn(cover.covered, cover.coveredRows, cover.height, rects, [&](int32_t row, int32_t x, int32_t length) {
    std::memcpy(rowStart(info, row) + x, cover.keyed.data() + static_cast<size_t>(row) * cover.width + x,
                static_cast<size_t>(length) * 4);
  });
}

// Blackens the sign's area along with the surroundings, so the target is ready for the canvas with
// the sign shown or hidden. If nothing is built, the first call has already blackened the whole
// target.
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
  // Covered pixels keep their old content here, so the canvas has to be copied over them before
  // the target is complete.
  forRunsIn(cover.uncovered, cover.uncoveredRows, cover.height, rects,
            [&](int32_t row, int32_t x, int32_t length) { fillPixels(rowStart(info, row) + x, length, kOpaqueBlack); });
}
