#include "platform/decode/bmp_reader.h"

#include <cstdlib>

#include "platform/little_endian.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  uint32_t u16(size_t at) const { return at + 2 <= size ? readLe16(data + at) : 0; }
  uint32_t u32(size_t at) const { return at + 4 <= size ? readLe32(data + at) : 0; }
};

struct Layout {
  int64_t width = 0;
  int64_t height = 0;  // negative: top row first
  uint32_t bits = 0;
  uint32_t compression = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  size_t paletteAt = 0;
  uint32_t paletteEntry = 4;
  uint32_t paletteCount = 0;
  size_t pixelsAt = 0;
};

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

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
    if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
      // Masks follow a 40-byte header and sit inside the longer ones.
      for (int i = 0; i < 4; ++i) layout.masks[i] = in.u32(54 + 4 * i);
      if (header < 56 && layout.compression == kBitFields) layout.masks[3] = 0;
    }
  } else {
    return false;
  }
  layout.paletteAt = 14 + header;
  if (header == 40 && layout.compression == kBitFields) layout.paletteAt += 12;
  if (header == 40 && layout.compression == kAlphaBitFields) layout.paletteAt += 16;
  return true;
}

bool supported(const Layout& layout) {
  switch (layout.bits) {
    case 1: case 4: case 8: case 24:
      return layout.compression == kRgb;
    case 16: case 32:
      return layout.compression == kRgb || layout.compression == kBitFields ||
             layout.compression == kAlphaBitFields;
    default:
      return false;
  }
}

// One channel of a masked pixel, scaled to 0..255.
uint32_t channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1u)) ++shift;
  const uint32_t top = mask >> shift;
  const uint32_t v = (value & mask) >> shift;
  return top >= 255 ? v >> (32 - __builtin_clz(top) - 8) : (v * 255 + top / 2) / top;
}

void defaultMasks(Layout& layout) {
  if (layout.compression != kRgb) return;
  if (layout.bits == 16) {
    layout.masks[0] = 0x7C00;
    layout.masks[1] = 0x03E0;
    layout.masks[2] = 0x001F;
  } else if (layout.bits == 32) {
    layout.masks[0] = 0x00FF0000;
    layout.masks[1] = 0x0000FF00;
    layout.masks[2] = 0x000000FF;
    layout.masks[3] = 0xFF000000;
  }
}

}  // namespace

bool readBmp(const uint8_t* bytes, size_t size, GfxImage& picture) {
  picture = GfxImage{};
  const Bytes in{bytes, bytes ? size : 0};
  Layout layout;
  if (!readLayout(in, layout) || !supported(layout)) return false;
  const int64_t width = layout.width;
  const int64_t rows = std::llabs(layout.height);
  if (width <= 0 || rows <= 0) return false;
  const size_t stride = static_cast<size_t>((width * layout.bits + 31) / 32 * 4);
  if (layout.pixelsAt > in.size || (in.size - layout.pixelsAt) / stride < static_cast<size_t>(rows)) return false;
  defaultMasks(layout);

  std::vector<uint32_t> palette;
  if (layout.bits <= 8) {
    uint32_t count = layout.paletteCount == 0 || layout.paletteCount > (1u << layout.bits) ? 1u << layout.bits
                                                                                          : layout.paletteCount;
    palette.assign(1u << layout.bits, 0xFF000000u);
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = layout.paletteAt + size_t{i} * layout.paletteEntry;
      if (at + 3 > layout.pixelsAt || at + 3 > in.size) break;
      palette[i] = 0xFF000000u | in.data[at + 2] << 16 | in.data[at + 1] << 8 | in.data[at];
    }
  }

  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(rows);
  picture.pixels.resize(static_cast<size_t>(width * rows));
  bool anyAlpha = false;
  for (int64_t y = 0; y < rows; ++y) {
    const int64_t fileRow = layout.height < 0 ? y : rows - 1 - y;
    const uint8_t* row = in.data + layout.pixelsAt + static_cast<size_t>(fileRow) * stride;
    uint32_t* out = picture.pixels.data() + static_cast<size_t>(y * width);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      switch (layout.bits) {
        case 1: case 4: case 8: {
          const int64_t bit = x * layout.bits;
          const uint32_t index = (row[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
          pixel = palette[index];
          break;
        }
        case 24:
          pixel = 0xFF000000u | row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
          break;
        default: {
          const uint32_t v = layout.bits == 16 ? readLe16(row + 2 * x) : readLe32(row + 4 * x);
          const uint32_t alpha = layout.masks[3] ? channel(v, layout.masks[3]) : 255;
          anyAlpha = anyAlpha || alpha != 0;
          pixel = alpha << 24 | channel(v, layout.masks[0]) << 16 | channel(v, layout.masks[1]) << 8 |
                  channel(v, layout.masks[2]);
        }
      }
      out[x] = pixel;
    }
  }
  // A fourth byte of zero everywhere is padding, not transparency.
  if ((layout.bits == 16 || layout.bits == 32) && layout.masks[3] && !anyAlpha) {
    for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
  }
  return true;
}
