#include "presentation/hidden_mask.h"

#include <algorithm>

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
