/*
 * Packs the canvas's non-key pixels and the cover rectangles into 64-bit words, then folds each 3
 * x 3 square into a single bit. updateHiddenMask works in a fixed order, canvas bits, combined
 * bits, squares, because each stage reads the one before it. maskHides and canvasShowsIn only read
 * the result, so the mask must be brought up to date before they are asked. They use the square
 * bitmaps for a 3 x 3 rectangle that starts inside the window and walk the words for any other.
 */
#include "presentation/hidden_mask.h"

#include <algorithm>

namespace {

// Order counts: the same covers in another order compare as different, which costs a full retake
// but leaves the bits right.
bool sameRects(const std::vector<GfxRect>& a, const std::vector<GfxRect>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GfxRect& x, const GfxRect& y) {
    return x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2;
  });
}

// The bits of pixels x1..x2 of a row, one word at a time.
template <typename Visit>
void forWordsOf(int32_t x1, int32_t x2, Visit visit) {
  for (int32_t x = x1; x <= x2;) {
    const int32_t bit = x % 64;
    const int32_t count = std::min(64 - bit, x2 - x + 1);
    // For x1 = 60 and x2 = 70 this visits word 0 with bits 60 to 63, then word 1 with bits 0 to 6.
    // A full word is a case of its own because shifting a 64-bit value by 64 is undefined.
    visit(x / 64, (count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1) << bit);
    x += count;
  }
}

void takeCanvasRow(HiddenMask& mask, const GfxImage* canvas, int32_t y) {
  uint64_t* row = mask.canvasBits.data() + static_cast<size_t>(y) * mask.words;
  // The loop below only sets bits, so old ones must go first. Rows and columns past the canvas's
  // edge stay clear.
  std::fill(row, row + mask.words, 0);
  if (!canvas || y >= canvas->height) return;
  const uint32_t* pixels = canvas->pixels.data() + static_cast<size_t>(y) * canvas->width;
  for (int32_t x = 0; x < std::min(mask.width, canvas->width); ++x)
    if ((pixels[x] & 0x00FFFFFFu) != (kKeyColour & 0x00FFFFFFu)) row[x / 64] |= uint64_t{1} << (x % 64);
}

void takeRow(HiddenMask& mask, int32_t y) {
  const size_t at = static_cast<size_t>(y) * mask.words;
  // Starting again from the canvas bits, not from the old result, is what removes a cover that has
  // moved or gone.
  std::copy(mask.canvasBits.begin() + at, mask.canvasBits.begin() + at + mask.words, mask.bits.begin() + at);
  for (const GfxRect& cover : mask.covers) {
    const int32_t x1 = std::max(cover.x1, 0), x2 = std::min(cover.x2, mask.width - 1);
    if (y >= cover.y1 && y <= cover.y2 && x1 <= x2)
      forWordsOf(x1, x2, [&](int32_t word, uint64_t bits) { mask.bits[at + word] |= bits; });
  }
}

// Row y of a square bitmap from rows y..y+2 of words: all three rows and the
// next two columns set (hidden), or any of them (canvas). Outside the window
// a pixel counts as hidden and as no canvas, as the questions clip there.
template <bool kAll>
void takeSquareRow(const HiddenMask& mask, const std::vector<uint64_t>& words, std::vector<uint64_t>& squares,
                   int32_t y) {
  const int32_t tail = mask.width % 64;
  // With width 100 the tail is 36, so bits 36 to 63 of the second word count as hidden. A tail of
  // 0 needs its own case: the shift would then mark the whole last word, which holds real pixels.
  const uint64_t outside = kAll && tail ? ~uint64_t{0} << tail : 0;  // past the width in the last word
  const uint64_t beyond = kAll ? ~uint64_t{0} : 0;
  const auto column = [&](int32_t word) {
    uint64_t v = beyond;
    for (int32_t r = y; r < y + 3; ++r) {
      const uint64_t w = r < mask.height ? words[static_cast<size_t>(r) * mask.words + word] : beyond;
      v = kAll ? v & w : v | w;
    }
    if (word == mask.words - 1) v = kAll ? v | outside : v;
    return v;
  };
  uint64_t* row = squares.data() + static_cast<size_t>(y) * mask.words;
  uint64_t here = column(0);
  for (int32_t word = 0; word < mask.words; ++word) {
    const uint64_t next = word + 1 < mask.words ? column(word + 1) : beyond;
    // Bit i now holds pixel i + 1, and bit 63 takes bit 0 of the next word. The line below does
    // the same for pixel i + 2, so a square starting at pixel 63 sees pixels 64 and 65.
    const uint64_t right1 = here >> 1 | next << 63;
    const uint64_t right2 = here >> 2 | next << 62;
    row[word] = kAll ? here & right1 & right2 : here | right1 | right2;
    here = next;
  }
}

bool squareBit(const HiddenMask& mask, const std::vector<uint64_t>& squares, int32_t x, int32_t y) {
  return squares[static_cast<size_t>(y) * mask.words + x / 64] >> (x % 64) & 1u;
}

// A dot's square starting inside the window: answered from a square bitmap.
bool dotSquareInside(const HiddenMask& mask, const GfxRect& rect) {
  // Corners are inclusive, so a difference of 2 means three pixels. Only the start has to be
  // inside, since the square bitmaps already account for what hangs over the right or bottom edge.
  return rect.x2 - rect.x1 == 2 && rect.y2 - rect.y1 == 2 && rect.x1 >= 0 && rect.y1 >= 0 &&
         rect.x1 < mask.width && rect.y1 < mask.height;
}

// The words of rect (clipped to the mask) row by row: visit(word, bits)
// until it returns true; true when one did.
template <typename Visit>
bool anyWordOf(const HiddenMask& mask, const std::vector<uint64_t>& words, const GfxRect& rect, Visit visit) {
  const int32_t x1 = std::max(rect.x1, 0), x2 = std::min(rect.x2, mask.width - 1);
  const int32_t y1 = std::max(rect.y1, 0), y2 = std::min(rect.y2, mask.height - 1);
  if (x1 > x2) return false;
  const int32_t first = x1 / 64, last = x2 / 64;
  const uint64_t firstBits = ~uint64_t{0} << (x1 % 64);
  // For x2 = 70 the shift is 57, which keeps bits 0 to 6. When the rectangle begins and ends in
  // one word, both masks are applied to it.
  const uint64_t lastBits = ~uint64_t{0} >> (63 - x2 % 64);
  for (int32_t y = y1; y <= y2; ++y) {
    const uint64_t* row = words.data() + static_cast<size_t>(y) * mask.words;
    for (int32_t word = first; word <= last; ++word) {
      const uint64_t bits = (word == first ? firstBits : ~uint64_t{0}) & (word == last ? lastBits : ~uint64_t{0});
      if (visit(row[word], bits)) return true;
    }
  }
  return false;
}

// Looks for a word with a clear bit and negates the answer, so a rectangle wholly outside the
// window counts as all set.
bool allBitsSet(const HiddenMask& mask, const std::vector<uint64_t>& words, const GfxRect& rect) {
  return !anyWordOf(mask, words, rect, [](uint64_t word, uint64_t bits) { return (word & bits) != bits; });
}

bool anyBitSet(const HiddenMask& mask, const std::vector<uint64_t>& words, const GfxRect& rect) {
  return anyWordOf(mask, words, rect, [](uint64_t word, uint64_t bits) { return (word & bits) != 0; });
}

}  // namespace

void updateHiddenMask(HiddenMask& mask, int32_t width, int32_t height, const GfxImage* canvas, int32_t firstRow,
                      int32_t lastRow, const std::vector<GfxRect>& covers) {
  if (mask.width != width || mask.height != height) {
    mask.width = width;
    mask.height = height;
    mask.words = (width + 63) / 64;
    mask.canvasBits.assign(static_cast<size_t>(mask.words) * height, 0);
    mask.bits.assign(mask.canvasBits.size(), 0);
    mask.squareHidden.assign(mask.canvasBits.size(), 0);
    mask.squareCanvas.assign(mask.canvasBits.size(), 0);
    firstRow = 0;
    lastRow = height - 1;
  }
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, height - 1);
  for (int32_t y = firstRow; y <= lastRow; ++y) takeCanvasRow(mask, canvas, y);
  // Comes after the canvas rows are taken: new covers widen the range to the whole window for the
  // combined bits, without reading the canvas's pixels again.
  if (!sameRects(mask.covers, covers)) {
    mask.covers = covers;
    firstRow = 0;
    lastRow = height - 1;
  }
  for (int32_t y = firstRow; y <= lastRow; ++y) takeRow(mask, y);
  // With no row to take, the revision stays as it was.
  if (firstRow > lastRow) return;
  // A row changed changes the squares of the two rows above it too.
  for (int32_t y = std::max(firstRow - 2, 0); y <= lastRow; ++y) {
    takeSquareRow<true>(mask, mask.bits, mask.squareHidden, y);
    takeSquareRow<false>(mask, mask.canvasBits, mask.squareCanvas, y);
  }
  ++mask.revision;
}

bool maskHides(const HiddenMask& mask, const GfxRect& rect) {
  if (dotSquareInside(mask, rect)) return squareBit(mask, mask.squareHidden, rect.x1, rect.y1);
  return allBitsSet(mask, mask.bits, rect);
}

// Reads the canvas's own bits, so a cover alone never makes this true.
bool canvasShowsIn(const HiddenMask& mask, const GfxRect& rect) {
  if (dotSquareInside(mask, rect)) return squareBit(mask, mask.squareCanvas, rect.x1, rect.y1);
  return anyBitSet(mask, mask.canvasBits, rect);
}
