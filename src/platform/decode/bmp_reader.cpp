#include "platform/decode/bmp_reader.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Sizes and offsets are worked out in 64 bits and held against the file's
// size before anything is read or allocated: size_t has 32 bits in the
// browser, where a claimed width times the bits per pixel overflows it.
struct Bytes {
  const uint8_t* data;
  uint64_t size;
  uint32_t u8(uint64_t at) const { return at < size ? data[at] : 0; }
  uint32_t u16(uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
  uint32_t u32(uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
};

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
// A header of this size is the other system's second header, whose fields
// past the first 40 bytes are no masks.
constexpr uint32_t kForeignHeader = 64;

struct Masks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;
};

struct Layout {
  int64_t width = 0;
  int64_t height = 0;  // negative: top row first
  uint32_t bits = 0;
  uint32_t compression = kRgb;
  Masks masks;
  uint64_t paletteAt = 0;
  uint32_t paletteEntry = 4;
  uint32_t paletteCount = 0;
  uint64_t pixelsAt = 0;
};

bool readLayout(const Bytes& in, Layout& layout) {
  if (in.size < 26 || in.data[0] != 'B' || in.data[1] != 'M') return false;
  layout.pixelsAt = in.u32(10);
  const uint32_t header = in.u32(14);
  if (header == 12) {
    layout.width = in.u16(18);
    layout.height = in.u16(20);
    layout.bits = in.u16(24);
    layout.paletteEntry = 3;
  } else if (header >= 40) {
    layout.width = static_cast<int32_t>(in.u32(18));
    layout.height = static_cast<int32_t>(in.u32(22));
    layout.bits = in.u16(28);
    layout.compression = in.u32(30);
    layout.paletteCount = in.u32(46);
  } else {
    return false;
  }
  layout.paletteAt = 14 + uint64_t{header};
  if (layout.compression == kBitFields) {
    // After a 40-byte header three masks follow it; longer headers hold
    // them, the alpha mask from 56 bytes on.
    const bool after = header == 40;
    const uint64_t at = after ? layout.paletteAt : 54;
    if (after || (header >= 52 && header != kForeignHeader)) {
      layout.masks.red = in.u32(at);
      layout.masks.green = in.u32(at + 4);
      layout.masks.blue = in.u32(at + 8);
    }
    if (header >= 56 && header != kForeignHeader) layout.masks.alpha = in.u32(66);
  }
  // A palette starts right after the header, over any masks that follow it.
  return true;
}

// The pixel layouts a picture with bit fields may have: the formats SDL
// knows for the number of bits, which the desktop build reads and no other.
constexpr Masks kKnown12[] = {{0x0F00, 0x00F0, 0x000F, 0}, {0x000F, 0x00F0, 0x0F00, 0}};
constexpr Masks kKnown16[] = {
    {0x7C00, 0x03E0, 0x001F, 0},      {0x001F, 0x03E0, 0x7C00, 0},      {0x0F00, 0x00F0, 0x000F, 0xF000},
    {0xF000, 0x0F00, 0x00F0, 0x000F}, {0x000F, 0x00F0, 0x0F00, 0xF000}, {0x00F0, 0x0F00, 0xF000, 0x000F},
    {0x7C00, 0x03E0, 0x001F, 0x8000}, {0xF800, 0x07C0, 0x003E, 0x0001}, {0x001F, 0x03E0, 0x7C00, 0x8000},
    {0x003E, 0x07C0, 0xF800, 0x0001}, {0xF800, 0x07E0, 0x001F, 0},      {0x001F, 0x07E0, 0xF800, 0},
};
constexpr Masks kKnown24[] = {{0x0000FF, 0x00FF00, 0xFF0000, 0}, {0xFF0000, 0x00FF00, 0x0000FF, 0}};
constexpr Masks kKnown32[] = {
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0},          {0xFF000000, 0x00FF0000, 0x0000FF00, 0},
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0},          {0x0000FF00, 0x00FF0000, 0xFF000000, 0},
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
};
constexpr Masks kRgb332 = {0xE0, 0x1C, 0x03, 0};

bool same(const Masks& a, const Masks& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

template <size_t N>
bool known(const Masks& masks, const Masks (&table)[N]) {
  for (const Masks& entry : table)
    if (same(masks, entry)) return true;
  return false;
}

enum class Pixels { Palette, Direct, Refused };

// Settles the masks: their own when a known layout, the defaults for the
// bits otherwise. No red mask at all means the defaults; any other layout
// is refused. Uncompressed pictures use the plain layouts, 32 bits with
// alpha; other compression values (besides run-length coding, refused)
// read as uncompressed but without alpha.
Pixels settleMasks(Layout& layout) {
  if (layout.compression == kRle8 || layout.compression == kRle4) return Pixels::Refused;
  Masks& masks = layout.masks;
  const bool own = layout.compression == kBitFields && masks.red != 0;
  if (layout.bits <= 8) {
    if (!own) return Pixels::Palette;
    // Fewer than 8 bits a pixel with masks reads as garbage on the desktop.
    return layout.bits == 8 && same(masks, kRgb332) ? Pixels::Direct : Pixels::Refused;
  }
  switch (layout.bits) {
    case 12:
      if (own) return known(masks, kKnown12) ? Pixels::Direct : Pixels::Refused;
      masks = kKnown12[0];
      return Pixels::Direct;
    case 15:
    case 16:
      if (own) return known(masks, kKnown16) ? Pixels::Direct : Pixels::Refused;
      if (layout.compression == kRgb || layout.bits == 15) {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
      } else {
        masks = {0xF800, 0x07E0, 0x001F, 0};
      }
      return Pixels::Direct;
    case 24:
      if (own) return known(masks, kKnown24) ? Pixels::Direct : Pixels::Refused;
      masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
      return Pixels::Direct;
    case 32:
      if (own) return known(masks, kKnown32) ? Pixels::Direct : Pixels::Refused;
      masks = {0x00FF0000, 0x0000FF00, 0x000000FF, layout.compression == kRgb ? 0xFF000000u : 0u};
      return Pixels::Direct;
    default:
      return Pixels::Refused;
  }
}

// The 8-bit levels of an n-bit channel value, as the desktop build's SDL
// gives them: 6-bit green is not spread quite evenly there.
constexpr std::array<uint8_t, 64> kSixBitLevels = {
    0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  52,  56,  60,  64,  68,  72,  76,  80, 84,
    88,  92,  97,  101, 105, 109, 113, 117, 121, 125, 129, 133, 137, 141, 145, 149, 153, 157, 161, 165, 169, 173,
    177, 181, 185, 189, 194, 198, 202, 206, 210, 214, 218, 222, 226, 230, 234, 238, 242, 246, 250, 254};

uint32_t level(uint32_t value, int bits) {
  if (bits >= 8) return value >> (bits - 8);
  if (bits == 6) return kSixBitLevels[value];
  return value * 255 / ((1u << bits) - 1);
}

// One channel of a masked pixel (masks are whole runs of bits here).
uint32_t channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  return level((pixel & mask) >> shift, __builtin_popcount(mask));
}

bool validBits(uint32_t bits) {
  switch (bits) {
    case 1: case 2: case 4: case 8: case 12: case 15: case 16: case 24: case 32:
      return true;
    default:
      return false;
  }
}

// A palette entry's bytes are read one by one after the header, into the
// pixel data if need be; a byte past the end of the file reads as 255.
std::vector<uint32_t> readPalette(const Bytes& in, const Layout& layout, uint32_t count) {
  std::vector<uint32_t> palette(count);
  auto byte = [&](uint64_t at) { return at < in.size ? uint32_t{in.data[at]} : 255u; };
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = layout.paletteAt + uint64_t{i} * layout.paletteEntry;
    palette[i] = 0xFF000000u | byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at);
  }
  return palette;
}

}  // namespace

bool readBmp(const uint8_t* bytes, size_t size, GfxImage& picture) {
  picture = GfxImage{};
  const Bytes in{bytes, bytes ? uint64_t{size} : 0};
  Layout layout;
  if (!readLayout(in, layout) || !validBits(layout.bits)) return false;
  const Pixels kind = settleMasks(layout);
  if (kind == Pixels::Refused) return false;
  const int64_t width = layout.width;
  const int64_t rows = std::llabs(layout.height);
  if (width <= 0 || rows <= 0) return false;
  // Every row, padded to 4 bytes, must be in the file: a width of 2^30 at 32
  // bits is a 4 GiB row, which no file here holds.
  // 12- and 15-bit pixels take two bytes each.
  const uint32_t storedBits = layout.bits == 12 || layout.bits == 15 ? 16 : layout.bits;
  const uint64_t stride = (static_cast<uint64_t>(width) * storedBits + 31) / 32 * 4;
  if (layout.pixelsAt > in.size || stride > in.size) return false;
  if ((in.size - layout.pixelsAt) / stride < static_cast<uint64_t>(rows)) return false;
  // So stride x rows fits the file, and width x rows pixels fit size_t.
  const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(rows);
  if (pixelCount > std::numeric_limits<size_t>::max() / sizeof(uint32_t)) return false;

  std::vector<uint32_t> palette;
  if (kind == Pixels::Palette) {
    const uint32_t full = 1u << layout.bits;
    const uint32_t count = layout.paletteCount == 0 || layout.paletteCount > full ? full : layout.paletteCount;
    palette = readPalette(in, layout, count);
  }

  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(rows);
  picture.pixels.resize(static_cast<size_t>(pixelCount));
  const Masks& masks = layout.masks;
  const uint32_t bytesPerPixel = layout.bits <= 8 ? 1 : storedBits / 8;
  // The plain 24-bit layout, every picture of the game's: its bytes as they
  // are, what the general reading below makes of them.
  const bool plain24 = kind == Pixels::Direct && bytesPerPixel == 3 && same(masks, {0xFF0000, 0x00FF00, 0x0000FF, 0});
  bool anyAlpha = false;
  for (int64_t y = 0; y < rows; ++y) {
    const int64_t fileRow = layout.height < 0 ? y : rows - 1 - y;
    const uint8_t* row = in.data + layout.pixelsAt + static_cast<uint64_t>(fileRow) * stride;
    uint32_t* out = picture.pixels.data() + static_cast<uint64_t>(y) * static_cast<uint64_t>(width);
    if (plain24) {
      for (int64_t x = 0; x < width; ++x, row += 3) {
        out[x] = 0xFF000000u | uint32_t{row[2]} << 16 | uint32_t{row[1]} << 8 | row[0];
      }
      continue;
    }
    for (int64_t x = 0; x < width; ++x) {
      if (kind == Pixels::Palette) {
        const uint64_t bit = static_cast<uint64_t>(x) * layout.bits;
        const uint32_t index = (row[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
        // The desktop refuses a picture that points past its palette.
        if (index >= palette.size()) {
          picture = GfxImage{};
          return false;
        }
        out[x] = palette[index];
        continue;
      }
      const uint8_t* p = row + static_cast<uint64_t>(x) * bytesPerPixel;
      uint32_t v = 0;
      for (uint32_t i = 0; i < bytesPerPixel; ++i) v |= uint32_t{p[i]} << (8 * i);
      const uint32_t alpha = masks.alpha ? channel(v, masks.alpha) : 255;
      anyAlpha = anyAlpha || alpha != 0;
      out[x] = alpha << 24 | channel(v, masks.red) << 16 | channel(v, masks.green) << 8 | channel(v, masks.blue);
    }
  }
  // An uncompressed 32-bit picture whose fourth byte is 0 everywhere has no
  // transparency: the byte is padding.
  if (layout.bits == 32 && layout.compression == kRgb && !anyAlpha) {
    for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
  }
  return true;
}
