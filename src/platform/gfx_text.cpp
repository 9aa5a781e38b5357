// Text from font images (header row + glyph rows) and a small built-in font
// for when there is no font image.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/gfx.h"
#include "platform/pixels.h"
#include "platform/platform_window.h"

namespace {

// The alpha byte is 0, matching what keyed copies write for font images.
constexpr uint32_t kBuiltinTextColour = 0x00C0C0C0u;
constexpr int32_t kBuiltinCellWidth = 6;  // 5 columns of ink, 1 of space
constexpr int32_t kBuiltinRows = 7;
constexpr int kBuiltinFirst = 32;
constexpr int kBuiltinLast = 126;

// 5 x 7 glyphs for codes 32..126, seven rows of five columns each.
const char* const kBuiltinGlyphs[kBuiltinLast - kBuiltinFirst + 1][kBuiltinRows] = {
    {".....", ".....", ".....", ".....", ".....", ".....", "....."},  // space
    {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."},  // !
    {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."},  // quote
    {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."},  // #
    {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."},  // $
    {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"},  // %
    {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"},  // &
    {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."},  // apostrophe
    {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."},  // (
    {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."},  // )
    {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."},  // *
    {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."},  // +
    {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."},  // ,
    {".....", ".....", ".....", "#####", ".....", ".....", "....."},  // -
    {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."},  // .
    {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."},  // slash
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},  // 5
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},  // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},  // 9
    {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."},  // :
    {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."},  // ;
    {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."},  // <
    {".....", ".....", "#####", ".....", "#####", ".....", "....."},  // =
    {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."},  // >
    {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."},  // ?
    {".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."},  // @
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."},  // [
    {".....", "#....", ".#...", "..#..", "...#.", "....#", "....."},  // backslash
    {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."},  // ]
    {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."},  // ^
    {".....", ".....", ".....", ".....", ".....", ".....", "#####"},  // _
    {".#...", "..#..", ".....", ".....", ".....", ".....", "....."},  // `
    {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"},  // a
    {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."},  // b
    {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."},  // c
    {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"},  // d
    {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."},  // e
    {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."},  // f
    {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."},  // g
    {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"},  // h
    {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."},  // i
    {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."},  // j
    {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."},  // k
    {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // l
    {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"},  // m
    {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"},  // n
    {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."},  // o
    {".....", ".....", "####.", "#...#", "####.", "#....", "#...."},  // p
    {".....", ".....", ".##.#", "#..##", ".####", "....#", "....#"},  // q
    {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."},  // r
    {".....", ".....", ".###.", "#....", ".###.", "....#", "####."},  // s
    {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."},  // t
    {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"},  // u
    {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // v
    {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."},  // w
    {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"},  // x
    {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."},  // y
    {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"},  // z
    {"...#.", "..#..", "..#..", ".#...", "..#..", "..#..", "...#."},  // {
    {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // |
    {".#...", "..#..", "..#..", "...#.", "..#..", "..#..", ".#..."},  // }
    {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."},  // ~

};

// One bit per ink pixel, bit 4 = leftmost column.
using BuiltinRows = std::array<uint8_t, kBuiltinRows>;

// Turns the drawn glyphs into bit rows on the first call and returns the same table afterwards. It
// has an entry for each possible byte, so drawBuiltinText can index it without a range check.
const std::array<BuiltinRows, 256>& builtinFont() {
  static const std::array<BuiltinRows, 256> table = [] {
    // Starts zeroed, so codes outside 32..126 have no ink: they draw nothing but still take up a
    // cell.
    std::array<BuiltinRows, 256> rows{};
    for (int code = kBuiltinFirst; code <= kBuiltinLast; ++code) {
      for (int r = 0; r < kBuiltinRows; ++r) {
        const char* art = kBuiltinGlyphs[code - kBuiltinFirst][r];
        uint8_t bits = 0;
        // Column 0 sets 0x10 and column 4 sets 0x01, so ".###." becomes 0x08 + 0x04 + 0x02 = 0x0E.
        for (int c = 0; c < 5; ++c)
          if (art[c] == '#') bits |= static_cast<uint8_t>(0x10 >> c);
        rows[code][r] = bits;
      }
    }
    return rows;
  }();
  return table;
}

// Text works out glyph places in 32 bits: its positions are pinned nearer.
constexpr double kFarTextPosition = 1e9;

// With positions pinned to a billion either way, adding the built-in glyph rows or negating the
// value stays well within 32 bits.
int32_t textPosition(float value) { return static_cast<int32_t>(roundPosition(value, kFarTextPosition)); }

// A view of pixels that belong to the image or window; it owns nothing and must not outlive them.
struct Surface {
  uint8_t* bytes = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  // In bytes, not pixels.
  int32_t pitch = 0;

  // The offset is worked out in bytes and widened before multiplying, so tall surfaces cannot
  // overflow it. There is no range check: callers clip y first.
  uint32_t* row(int32_t y) const { return reinterpret_cast<uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * pitch); }
};

// Fills surface from gfxImageInfo, which takes nullptr as the window. It returns false, with
// surface untouched, when there is no window yet or the layout is not one the row arithmetic can
// handle: 4 bytes a pixel, a positive size and a pitch that holds a full row.
bool targetSurface(GfxImage* target, Surface& surface) {
  GfxImageInfo info;
  if (!gfxImageInfo(target, &info) || !info.pixels) return false;
  if (info.bytesPerPixel != 4 || info.width <= 0 || info.height <= 0 || info.pitch < info.width * 4) return false;
  surface.bytes = reinterpret_cast<uint8_t*>(info.pixels);
  surface.width = info.width;
  surface.height = info.height;
  surface.pitch = info.pitch;
  return true;
}

// Writes ink pixels only, leaving the background as it was, and clips each pixel itself. It does
// not report what it writes, so the caller must call noteImageWritten beforehand.
void drawBuiltinText(const Surface& surface, int32_t x, int32_t y, const std::string& text) {
  const auto& glyphs = builtinFont();
  int64_t pen = x;
  // Read as unsigned, because a byte above 127 in a signed char would give a negative index into
  // the table.
  for (unsigned char code : text) {
    // The pen only moves right, so once it is past the edge nothing later in the text can show.
    if (pen >= surface.width) break;
    const BuiltinRows& rows = glyphs[code];
    for (int32_t r = 0; r < kBuiltinRows; ++r) {
      const int64_t ty = int64_t{y} + r;
      // Rows outside the surface are dropped before row() forms a pointer to them; rows without
      // ink are skipped to save the column loop.
      if (ty < 0 || ty >= surface.height || rows[r] == 0) continue;
      uint32_t* out = surface.row(static_cast<int32_t>(ty));
      for (int32_t c = 0; c < 5; ++c) {
        const int64_t tx = pen + c;
        // The mask follows the bit order builtinFont packs. Testing each column lets a glyph show
        // in part: with the pen at -2, columns 2..4 land at 0..2.
        if ((rows[r] & (0x10 >> c)) && tx >= 0 && tx < surface.width) out[tx] = kBuiltinTextColour;
      }
    }
    pen += kBuiltinCellWidth;
  }
}

// Where one character sits in the font image. The present flag separates a code the font lacks
// from one it has with width 0: the first advances the pen by the visible rows, the second not at
// all.
struct GlyphEntry {
  bool present = false;
  // Left edge of the glyph in the font image, in pixels.
  int32_t column = 0;
  int32_t width = 0;
};

// Header bytes are packed four to a pixel, lowest byte first: k = 6 is pixel 1 shifted right by
// 16. Every fourth byte is a pixel's alpha, so a font loaded from a 24-bit picture, whose alpha
// arrives as 255, reads 255 at k = 3, 7 and so on. The caller keeps k inside the row.
uint8_t headerByte(const uint32_t* row, int32_t k) { return static_cast<uint8_t>(row[k / 4] >> ((k % 4) * 8)); }

}  // namespace

// Draws with the built-in glyphs when font is nullptr, otherwise by one keyed gfxBlit per glyph.
// The font's top row is read as bytes: a 0, the first and last character codes, then one width per
// code. A font image that fails the checks draws nothing; it does not fall back to the built-in
// glyphs.
void gfxDrawText(GfxImage* target, float x, float y, const std::string& text, const GfxImage* font) {
  Surface surface;
  if (!targetSurface(target, surface)) return;
  const int32_t left = textPosition(x);
  const int32_t top = textPosition(y);
  // Damage is reported only if some glyph row falls on the surface, which also keeps the clamped
  // rows in order. With top = -3, rows 0..3 are reported, the four of seven that remain visible.
  if (!font) {
    // Damage as wide as the rest of the rows: the built-in glyphs write
    // straight into the pixels.
    if (GfxImage* image = target ? target : windowSurface(); image && top < surface.height && top + kBuiltinRows > 0)
      noteImageWritten(*image, std::clamp<int64_t>(left, 0, surface.width - 1), std::max(top, 0),
                       surface.width - 1, std::min(top + kBuiltinRows, surface.height) - 1);
    drawBuiltinText(surface, left, top, text);
    return;
  }

  // Our images are 4 bytes a pixel; rows are what the buffer really holds, so
  // a header can never lead us outside it.
  const int32_t fontWidth = font->width;
  // Also guards the division below.
  if (fontWidth <= 0) return;
  const int64_t storedRows = static_cast<int64_t>(font->pixels.size()) / fontWidth;
  const int32_t fontRows = static_cast<int32_t>(std::min<int64_t>(font->height, storedRows));
  // At least the header and one row of glyphs are needed.
  if (fontRows < 2) return;
  const uint32_t* header = font->pixels.data();
  // A first byte other than 0 means the row is not taken as a header, and nothing is drawn.
  if (headerByte(header, 0) != 0) return;
  int32_t first = headerByte(header, 1);
  int32_t last = headerByte(header, 2);
  // Codes given in reverse order are accepted; the widths are then read from the lower code
  // upwards.
  if (first > last) std::swap(first, last);
  // The widths must fit in the one header row. Codes 32..126 need 3 + 95 = 98 bytes, so the image
  // must be at least 25 pixels wide.
  if (3 + (last - first + 1) > fontWidth * 4) return;

  std::array<GlyphEntry, 256> table{};
  // Glyphs stand side by side without gaps, so each one starts where the widths before it end:
  // widths 5, 3 and 6 give columns 0, 5 and 8.
  int32_t column = 0;
  for (int32_t code = first; code <= last; ++code) {
    const int32_t width = headerByte(header, 3 + (code - first));
    table[code] = GlyphEntry{true, column, width};
    column += width;
  }
  // Glyphs that together are wider than the image would reach past its right edge, so the whole
  // font is refused.
  if (column > fontWidth) return;

  // Row 0 is the header, so the glyphs occupy rows 1..glyphHeight.
  const int32_t glyphHeight = fontRows - 1;
  // A missing glyph advances the pen by the glyph rows left after clipping.
  const int32_t rowBegin = std::max(0, -top);
  // The 64-bit difference holds even when top is far off the surface. With 8 glyph rows and top =
  // -3, rows 3 to 8 (end excluded) remain, so a missing glyph advances the pen by 5 instead of 8.
  const int32_t rowEnd = static_cast<int32_t>(std::min<int64_t>(glyphHeight, int64_t{surface.height} - top));
  // Text wholly above or below the surface gives 0 here; a negative count would move the pen
  // backwards.
  const int32_t visibleRows = std::max(0, rowEnd - rowBegin);
  int64_t pen = left;
  for (unsigned char code : text) {
    if (pen >= surface.width) break;
    const GlyphEntry& glyph = table[code];
    if (!glyph.present) {
      pen += visibleRows;
      continue;
    }
    // The keyed copy clips the glyph to the target and writes alpha 0.
    if (glyph.width > 0) {
      // Inclusive corners, starting at row 1 to leave out the header: column 5 with width 3 covers
      // columns 5..7.
      const GfxRect cell{glyph.column, 1, glyph.column + glyph.width - 1, glyphHeight, false};
      // gfxBlit resolves a nullptr target again and reports the damage itself, so this path needs
      // no noteImageWritten of its own.
      gfxBlit(target, static_cast<float>(pen), static_cast<float>(top), font, &cell, GfxBlitMode::Keyed);
    }
    // The width is the whole advance: any space between letters has to be part of the glyph.
    pen += glyph.width;
  }
}
