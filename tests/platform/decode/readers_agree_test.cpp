// The web backend decodes BMP and WAV files with readers of its own; the
// desktop backend uses SDL's. Both must give the game the same pictures and
// sounds and refuse the same files: each case runs through both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "platform/backend.h"
#include "platform/decode/bmp_reader.h"
#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/sound_wave_loader.h"
#include "platform/decode/wav_reader.h"
#include "support/sound_fixtures.h"
#include "support/bmp_encoder.h"

using namespace soundtest;

namespace {

// Does not report a failed read itself. The sound test asserts that a case has bytes unless both
// readers are meant to refuse it.
std::vector<uint8_t> fileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  readFileBytes(path, kMaxDataFileBytes, bytes);
  return bytes;
}

// ---- Pictures -------------------------------------------------------------------

enum class Agree { Exactly, WithinRounding, DesktopOnly };

struct PictureCase {
  std::string name;
  std::vector<uint8_t> bytes;
  // Exactly, the default, asks for the same verdict and, where both read the file, the same
  // pixels. DesktopOnly marks files the desktop loads and our reader must refuse.
  Agree agree = Agree::Exactly;
};

// Never lengthens: a size beyond the end leaves the bytes as they are, where a plain resize would
// add zeros.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(std::min(bytes.size(), size));
  return bytes;
}

// Overwrites bytes in place and keeps the length, so at plus the new bytes must fit inside the
// file. In a BMP with a 40-byte header the width is at offset 18, the height at 22 and the
// compression at 30.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
  return bytes;
}

// 16 or 32 bits with the masks after a 40-byte header.
std::vector<uint8_t> maskedBmp(int bits, uint32_t red, uint32_t green, uint32_t blue,
                               const std::vector<uint32_t>& pixels, int width) {
  std::vector<uint8_t> out = {'B', 'M'};
  // The height follows from the pixel count, which must be a multiple of the width: 6 pixels at
  // width 3 make 2 rows.
  const int height = static_cast<int>(pixels.size()) / width;
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 16 bits take 6 bytes, and (6 + 3) / 4 *
  // 4 gives 8.
  const int stride = (width * bits / 8 + 3) / 4 * 4;
  // File header, info header and the three masks, so the pixels start at byte 66.
  const uint32_t offset = 14 + 40 + 12;
  putLe(out, offset + stride * height, 4);
  putLe(out, 0, 4);
  putLe(out, offset, 4);
  putLe(out, 40, 4);
  putLe(out, width, 4);
  putLe(out, height, 4);
  putLe(out, 1, 2);
  putLe(out, bits, 2);
  putLe(out, 3, 4);  // bit fields
  putLe(out, stride * height, 4);
  // The two resolutions, the number of colours used and the number of important ones, all left at
  // 0.
  for (int i = 0; i < 4; ++i) putLe(out, 0, 4);
  putLe(out, red, 4);
  putLe(out, green, 4);
  putLe(out, blue, 4);
  // A positive height means the bottom row comes first in the file, so the rows given from the top
  // are written in reverse.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) putLe(out, pixels[y * width + x], bits / 8);
    // Fills the row up to its stride, 2 zero bytes for 3 pixels of 16 bits.
    out.resize(out.size() + (stride - width * bits / 8), 0);
  }
  return out;
}

// A BMP as written field by field: a header of headerBytes (12, 40, 56,
// 108 or 124), masks after a 40-byte header or inside a longer one, a
// palette of 0x00RRGGBB entries (3 bytes each after a 12-byte header), then
// rows as given (bottom row first unless height is negative). The pixel
// data starts right after the palette unless pixelsAt says where.
struct BmpSpec {
  // The length the header claims. bmpFile writes all 40 bytes of the usual fields for any value
  // but 12, so with 16 or 39 the claim is shorter than what follows.
  uint32_t headerBytes = 40;
  int32_t width = 1;
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  std::vector<uint32_t> masks;  // red, green, blue[, alpha]
  // Written as given and not checked against the palette below, so a file can claim more or fewer
  // colours than it holds.
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> rows;
  // 0 stands for right after the palette. A larger value puts zero bytes in between.
  uint32_t pixelsAt = 0;
};

// Builds the header, masks and palette first, because the file header in front of them has to
// state where the pixels start and how long the file is, and both depend on their length.
std::vector<uint8_t> bmpFile(const BmpSpec& spec) {
  std::vector<uint8_t> header;
  // The 12-byte header has 16-bit sizes and no fields for compression, image size or colour count,
  // so those parts of the spec and the masks are left out.
  if (spec.headerBytes == 12) {
    putLe(header, 12, 4);
    putLe(header, static_cast<uint32_t>(spec.width), 2);
    putLe(header, static_cast<uint32_t>(spec.height), 2);
    putLe(header, 1, 2);
    putLe(header, spec.bits, 2);
  } else {
    putLe(header, spec.headerBytes, 4);
    putLe(header, static_cast<uint32_t>(spec.width), 4);
    putLe(header, static_cast<uint32_t>(spec.height), 4);
    putLe(header, 1, 2);
    putLe(header, spec.bits, 2);
    putLe(header, spec.compression, 4);
    putLe(header, static_cast<uint32_t>(spec.rows.size()), 4);
    putLe(header, 2835, 4);
    putLe(header, 2835, 4);
    putLe(header, spec.colorsUsed, 4);
    putLe(header, 0, 4);
    for (uint32_t mask : spec.masks) putLe(header, mask, 4);  // after 40 bytes, or the longer header's own
    // Pads longer headers with zeros up to the claimed length. Four masks end at byte 56, which
    // fills a 56-byte header exactly; a 108-byte one gets 52 zeros. With a claim of 52 the fourth
    // mask already lies behind the header.
    if (spec.headerBytes > 40 && header.size() < spec.headerBytes) header.resize(spec.headerBytes, 0);
  }
  // Little-endian order turns 0x00RRGGBB into blue, green, red and a zero byte, which is how a BMP
  // stores an entry. After a 12-byte header the zero byte is missing, so 3 bytes are written.
  for (uint32_t entry : spec.palette) putLe(header, entry, spec.headerBytes == 12 ? 3 : 4);
  // 14 is the length of the file header, which is not part of header.
  const uint32_t pixelsAt = spec.pixelsAt ? spec.pixelsAt : static_cast<uint32_t>(14 + header.size());
  std::vector<uint8_t> out = {'B', 'M'};
  putLe(out, static_cast<uint32_t>(pixelsAt + spec.rows.size()), 4);
  putLe(out, 0, 4);
  putLe(out, pixelsAt, 4);
  out.insert(out.end(), header.begin(), header.end());
  // Only ever pads. The rows go after whatever has been written, so a pixelsAt smaller than that
  // would change the stated offset but not where the rows lie.
  if (out.size() < pixelsAt) out.resize(pixelsAt, 0);
  out.insert(out.end(), spec.rows.begin(), spec.rows.end());
  return out;
}

// Rows of 32-bit little-endian values, one row of width values each.
std::vector<uint8_t> rows32(const std::vector<uint32_t>& values) {
  // Rows of 32-bit pixels always end on a multiple of 4 bytes, so no width and no padding are
  // needed here.
  std::vector<uint8_t> out;
  for (uint32_t v : values) putLe(out, v, 4);
  return out;
}

// An odd width leaves each row 2 bytes short of a multiple of 4, and those are added after its
// last value: 5 pixels take 10 bytes and become 12. The number of values should be a multiple of
// the width, since an unfinished row gets no padding.
std::vector<uint8_t> rows16(const std::vector<uint32_t>& values, int width) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < values.size(); ++i) {
    putLe(out, values[i], 2);
    if ((i + 1) % static_cast<size_t>(width) == 0 && width % 2) putLe(out, 0, 2);
  }
  return out;
}

// Also serves direct-colour files without masks, with an empty list and compression 0. The rows
// must come in file order and already padded, as nothing here checks them against the width and
// height.
BmpSpec masked(uint16_t bits, uint32_t compression, std::vector<uint32_t> masks, std::vector<uint8_t> rows,
               int32_t width, int32_t height, uint32_t headerBytes = 40) {
  BmpSpec spec;
  spec.headerBytes = headerBytes;
  spec.width = width;
  spec.height = height;
  spec.bits = bits;
  spec.compression = compression;
  spec.masks = std::move(masks);
  spec.rows = std::move(rows);
  return spec;
}

// Leaves the header at 40 bytes and the compression at 0. Cases that need something else change
// the returned spec before they pass it to bmpFile.
BmpSpec paletted(uint16_t bits, uint32_t colorsUsed, std::vector<uint32_t> palette, std::vector<uint8_t> rows,
                 int32_t width, int32_t height) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bits = bits;
  spec.colorsUsed = colorsUsed;
  spec.palette = std::move(palette);
  spec.rows = std::move(rows);
  return spec;
}

// Four different colours, so each 2-bit index shows. The byte 0x1B is 00 01 10 11 in bits and
// stands for the indices 0, 1, 2, 3, and 0xE4 for the same in reverse.
const std::vector<uint32_t> kFourColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// Two rows of 4 pixels, 32 bits each: values spread over all the bits.
const std::vector<uint32_t> kSpread32 = {0x00000000, 0xFFFFFFFF, 0x12345678, 0x80808080,
                                         0x7F00FF01, 0xA5A5A5A5, 0x0F0F0F0F, 0xFEDCBA98};
// The 16-bit counterpart, used as two rows of 4 pixels. It has both extremes and values with bits
// set in every part, so that a wrong mask or shift changes at least one pixel.
const std::vector<uint32_t> kSpread16 = {0x0000, 0xFFFF, 0x1234, 0x8080, 0x7F01, 0xA5A5, 0x0F0F, 0xFEDC};

// Collects the pictures for the comparison: small files built here, one for each variant of the
// format, then the files kept from fuzzing, then the game's own pictures.
std::vector<PictureCase> pictureCases() {
  using bmp_encoder::encodeBmp;
  const bmp_encoder::Picture small = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFFFFFF, 0x000000}};
  // The intact file that the damaged cases start from. Its two rows take 9 bytes and 3 of padding
  // each, so half the pixels is one whole row.
  const std::vector<uint8_t> good = encodeBmp(small, 24);
  // A case without a third member expects exact agreement, and that includes files both readers
  // refuse. The expectation never says which of the two happens, only that it is the same on both
  // sides. The claim of 2^31 pixels comes from a width of 65536 and a height of 32768 written over
  // the real size.
  std::vector<PictureCase> cases = {
      {"24 bits", good},
      {"24 bits top-down", encodeBmp(small, 24, true)},
      {"8 bits with a palette", encodeBmp(small, 8)},
      {"32 bits, fourth byte 0", encodeBmp(small, 32)},
      {"32 bits, fourth byte 128", encodeBmp(small, 32, false, 128)},
      {"16 bits 565", maskedBmp(16, 0xF800, 0x07E0, 0x001F, {0xF800, 0x07E0, 0x001F, 0x1234, 0xFFFF, 0}, 3)},
      {"32 bits with masks", maskedBmp(32, 0xFF, 0xFF00, 0xFF0000, {0x112233, 0x445566, 0xABCDEF, 0x808080}, 2)},
      {"empty", {}},
      {"cut header", cut(good, 20)},
      {"header only", cut(good, 54)},
      {"half the pixels", cut(good, 54 + (good.size() - 54) / 2)},
      {"wrong magic", patched(good, 0, {'X'})},
      {"zero width", patched(good, 18, {0, 0, 0, 0})},
      // The game's pictures are uncompressed; ours refuses run-length coding.
      {"run-length compressed", patched(encodeBmp(small, 8), 30, {1, 0, 0, 0}), Agree::DesktopOnly},
      {"claims 2^31 pixels", patched(good, 18, {0, 0, 1, 0, 0, 0x80, 0, 0})},

      {"24 bits, the last row's padding missing", cut(encodeBmp(small, 24), encodeBmp(small, 24).size() - 1)},
      // Bit depths: 2 and 15 bits, and ones no reader takes.
      {"2 bits", bmpFile(paletted(2, 4, kFourColours, {0x1B, 0, 0, 0, 0xE4, 0, 0, 0}, 4, 2))},
      {"15 bits", bmpFile(masked(15, 0, {}, rows16(kSpread16, 4), 4, 2))},
      {"15 bits with masks", bmpFile(masked(15, 3, {0x7C00, 0x03E0, 0x001F}, rows16(kSpread16, 4), 4, 2))},
      {"0 bits", bmpFile(masked(0, 0, {}, {}, 1, 1))},
      {"64 bits", bmpFile(masked(64, 0, {}, std::vector<uint8_t>(16, 7), 2, 1))},
      {"3 bits", bmpFile(paletted(3, 8, std::vector<uint32_t>(8, 0x123456), {0x12, 0x34, 0, 0}, 4, 1))},
      {"12 bits", bmpFile(masked(12, 0, {}, rows16({0x0123, 0x0456, 0x0789, 0x0ABC, 0x0DEF, 0x0F00, 0x00F0, 0x000F, 0x0FFF, 0}, 5), 5, 2))},
      {"12 bits, 4-4-4 blue first", bmpFile(masked(12, 3, {0x000F, 0x00F0, 0x0F00}, rows16(kSpread16, 4), 4, 2))},
      {"12 bits, 5-6-5 masks", bmpFile(masked(12, 3, {0xF800, 0x07E0, 0x001F}, rows16(kSpread16, 4), 4, 2))},
      {"48 bits", bmpFile(masked(48, 0, {}, std::vector<uint8_t>(8, 7), 1, 1))},

      // Compression values past the ones known.
      {"compression 2 (run-length 4 bits)", [] {
         // The rows are run-length codes: 2 and 0x10 are a run of two pixels with the indices 1
         // and 0, and 0 and 1 end the bitmap.
         BmpSpec spec = paletted(4, 2, {0, 0xFFFFFF}, {2, 0x10, 0, 1}, 2, 1);
         // paletted leaves the compression at 0, so it is set afterwards.
         spec.compression = 2;
         return bmpFile(spec);
       }(), Agree::DesktopOnly},
      {"compression 4 (JPEG)", bmpFile(masked(24, 4, {}, std::vector<uint8_t>(8, 1), 2, 1))},
      {"compression 5 (PNG)", bmpFile(masked(24, 5, {}, std::vector<uint8_t>(8, 1), 2, 1))},
      {"compression 7", bmpFile(masked(32, 7, {}, rows32(kSpread32), 4, 2))},
      {"compression 11 (CMYK)", bmpFile(masked(32, 11, {}, rows32(kSpread32), 4, 2))},
      {"compression 2^31", bmpFile(masked(32, 0x80000000u, {}, rows32(kSpread32), 4, 2))},
      {"bit fields at 24 bits", bmpFile(masked(24, 3, {0xFF0000, 0xFF00, 0xFF}, std::vector<uint8_t>(24, 9), 4, 2))},
      {"bit fields at 8 bits", bmpFile(masked(8, 3, {0xE0, 0x1C, 0x03}, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 2))},
      {"bit fields at 8 bits, other masks", bmpFile(masked(8, 3, {0xC0, 0x30, 0x0C}, {1, 2, 3, 4}, 4, 1))},
      {"bit fields at 8 bits, no red mask", [] {
         BmpSpec spec = paletted(8, 4, kFourColours, {0, 1, 2, 3}, 4, 1);
         spec.compression = 3;
         // bmpFile writes the masks between the header and the palette, so this file holds 12
         // bytes of masks and then the four colours.
         spec.masks = {0, 0x1C, 0x03};
         return bmpFile(spec);
       }()},
      // Read on the desktop as if the packed indices were 3-3-2 colours.
      {"bit fields at 4 bits", [] {
         BmpSpec spec = masked(4, 3, {0xE0, 0x1C, 0x03}, {0x01, 0, 0, 0}, 2, 1);
         // The header counts 4 colours, but the file has no palette behind its masks. In the next
         // case the count stays 0, and there the two readers are expected to agree.
         spec.colorsUsed = 4;
         return bmpFile(spec);
       }(), Agree::DesktopOnly},
      {"bit fields at 4 bits, no palette size", bmpFile(masked(4, 3, {0xE0, 0x1C, 0x03}, {0x01, 0x23, 0, 0}, 4, 1))},
      {"bit fields at 24 bits, red first", bmpFile(masked(24, 3, {0xFF, 0xFF00, 0xFF0000}, {1, 2, 3, 4, 5, 6, 0, 0}, 2, 1))},
      {"bit fields at 24 bits, odd masks", bmpFile(masked(24, 3, {0xFF00, 0xFF0000, 0xFF}, {1, 2, 3, 4, 5, 6, 0, 0}, 2, 1))},

      // Alpha masks.
      {"alpha bit fields, 32 bits", bmpFile(masked(32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, rows32(kSpread32), 4, 2))},
      {"alpha bit fields, 16 bits", bmpFile(masked(16, 6, {0x0F00, 0x00F0, 0x000F, 0xF000}, rows16(kSpread16, 4), 4, 2))},
      {"alpha bit fields, alpha mask 0", bmpFile(masked(32, 6, {0xFF0000, 0xFF00, 0xFF, 0}, rows32(kSpread32), 4, 2))},
      {"alpha mask in a 56-byte header", bmpFile(masked(32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, rows32(kSpread32), 4, 2, 56))},
      {"alpha mask in a 108-byte header", bmpFile(masked(32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, rows32(kSpread32), 4, 2, 108))},
      {"alpha mask in a 124-byte header", bmpFile(masked(32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, rows32(kSpread32), 4, 2, 124))},
      {"no compression, alpha mask in a 108-byte header", bmpFile(masked(32, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, rows32(kSpread32), 4, 2, 108))},
      {"alpha mask at 16 bits in a 108-byte header", bmpFile(masked(16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, rows16(kSpread16, 4), 4, 2, 108))},

      {"1-5-5-5 with no alpha bit set", bmpFile(masked(16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, rows16({0x1234, 0x7FFF, 0x0421, 0}, 4), 4, 1, 56))},
      {"8-8-8-8 with alpha 0 everywhere", bmpFile(masked(32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, rows32({0x345678, 0xFFFFFF, 1, 0}), 4, 1, 56))},
      {"2-10-10-10", bmpFile(masked(32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, rows32(kSpread32), 4, 2, 56))},
      {"masks in a 52-byte header", bmpFile(masked(32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, rows32(kSpread32), 4, 2, 52))},
      {"masks in a 64-byte header", bmpFile(masked(32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, rows32(kSpread32), 4, 2, 64))},
      {"masks in a 100-byte header", bmpFile(masked(32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, rows32(kSpread32), 4, 2, 100))},
      {"16-byte header", bmpFile(masked(24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, 2, 1, 16))},
      {"39-byte header", bmpFile(masked(24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, 2, 1, 39))},
      // Zero and odd masks.
      {"zero masks, 32 bits", bmpFile(masked(32, 3, {0, 0, 0}, rows32(kSpread32), 4, 2))},
      {"zero masks, 16 bits", bmpFile(masked(16, 3, {0, 0, 0}, rows16(kSpread16, 4), 4, 2))},
      {"one zero mask", bmpFile(masked(32, 3, {0xFF0000, 0, 0xFF}, rows32(kSpread32), 4, 2))},
      {"masks with gaps", bmpFile(masked(32, 3, {0x00F0F000, 0x0F000F00, 0x000000FF}, rows32(kSpread32), 4, 2))},
      {"overlapping masks", bmpFile(masked(32, 3, {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}, rows32(kSpread32), 4, 2))},
      {"one-bit masks", bmpFile(masked(32, 3, {0x4, 0x2, 0x1}, rows32(kSpread32), 4, 2))},
      {"10-bit masks", bmpFile(masked(32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, rows32(kSpread32), 4, 2))},
      {"16-bit masks", bmpFile(masked(32, 3, {0xFFFF0000, 0x0000FFFF, 0xFF}, rows32(kSpread32), 4, 2))},
      {"4-4-4 masks", bmpFile(masked(16, 3, {0x0F00, 0x00F0, 0x000F}, rows16(kSpread16, 4), 4, 2))},
      {"masks past 16 bits at 16 bits", bmpFile(masked(16, 3, {0xF80000, 0x07E0, 0x001F}, rows16(kSpread16, 4), 4, 2))},

      // Palettes: indices past them, short ones, long ones.
      {"8 bits, index past a 2-colour palette", bmpFile(paletted(8, 2, {0x112233, 0x445566}, {0, 1, 5, 0}, 4, 1))},
      {"4 bits, index past a 3-colour palette", bmpFile(paletted(4, 3, {1, 2, 3}, {0x12, 0xF0, 0, 0}, 4, 1))},
      {"1 bit, index past a 1-colour palette", bmpFile(paletted(1, 1, {0xABCDEF}, {0x40, 0, 0, 0}, 2, 1))},
      {"8 bits, every index in a 2-colour palette", bmpFile(paletted(8, 2, {0x112233, 0x445566}, {0, 1, 1, 0}, 4, 1))},
      {"8 bits, palette of 300 colours", bmpFile(paletted(8, 300, std::vector<uint32_t>(300, 0x808080), {0, 1, 2, 3}, 4, 1))},
      {"8 bits, palette cut by the pixels", [] {
         // The header claims 256 colours and the file holds two.
         BmpSpec spec = paletted(8, 256, {0x102030, 0x405060}, {0, 1, 1, 0}, 4, 1);
         // Two entries of 4 bytes after the headers, so the pixels start at byte 62 and everything
         // the palette claims beyond that overlaps them.
         spec.pixelsAt = 14 + 40 + 8;
         return bmpFile(spec);
       }()},
      {"8 bits, palette cut by the end of the file", cut(bmpFile(paletted(8, 4, kFourColours, {0, 1, 2, 3}, 4, 1)), 14 + 40 + 10)},
      {"8 bits, palette read into the pixels and past the end", [] {
         // Eight colours claimed from byte 54 would reach byte 86, but the file ends at byte 70.
         // Entries 2 and 3 therefore fall on the pixel bytes and the last four past the end.
         BmpSpec spec = paletted(8, 8, {0x102030, 0x405060}, {0, 1, 2, 3, 4, 5, 6, 7}, 8, 1);
         spec.pixelsAt = 14 + 40 + 8;
         return bmpFile(spec);
       }()},
      {"8 bits, palette count 0 means 256", bmpFile(paletted(8, 0, std::vector<uint32_t>(256, 0x010203), {0, 9, 200, 255}, 4, 1))},
      {"4 bits, core header", [] {
         // The 12-byte header has no colour count, so the palette has to be the full 16 entries
         // that 4 bits can select.
         BmpSpec spec = paletted(4, 0, std::vector<uint32_t>(16, 0x00FF80), {0x01, 0x23, 0, 0}, 4, 1);
         // Makes bmpFile write the short header and palette entries of 3 bytes, 48 bytes in all.
         spec.headerBytes = 12;
         return bmpFile(spec);
       }()},
      {"24 bits, core header", [] {
         // Two pixels of 3 bytes and 2 bytes of padding, the same row as in the cases with odd
         // header lengths.
         BmpSpec spec = masked(24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, 2, 1);
         spec.headerBytes = 12;
         return bmpFile(spec);
       }()},
  };
  const std::string findings = std::string(TORVEL_SOURCE_DIR) + "/tests/fuzz/findings/bmp";
  // Each file in the folder becomes a case of its own, so adding one there needs no change here.
  // The iterator throws if the folder does not exist, and its order is not fixed, which is why the
  // file name goes into the case's name.
  for (const auto& entry : std::filesystem::directory_iterator(findings)) {
    cases.push_back({"finding " + entry.path().filename().string(), fileBytes(entry.path().string())});
  }
  for (const char* name : {"images/slotmach.bmp", "images/slotroll.bmp", "images/slotsign.bmp",
                           "images/payouts.bmp", "OCRAEXT_14/font.bmp", "Arial_22/font.bmp"}) {
    // Real pictures of the game, for which the two readers have to match pixel for pixel.
    cases.push_back({name, fileBytes(datatest::dataPath(name))});
  }
  return cases;
}

// Runs each file through three calls: our reader, the desktop's loading function into a small
// image for its verdict, and, only when ours has read the file, SDL's decoder for the whole
// picture. Verdicts are compared before pixels.
TEST(ReadersAgree, PicturesAsTheDesktopLoaderReadsThem) {
  for (const PictureCase& c : pictureCases()) {
    SCOPED_TRACE(c.name);
    // New for each case, so that after a refusal an empty picture shows that the reader left
    // nothing half done.
    GfxImage ours;
    const bool read = readBmp(c.bytes.data(), c.bytes.size(), ours);
    // The desktop loader, size guard included, into a small image: does it
    // read the file at all?
    GfxImage* image = gfxCreateImage(4, 4);
    ASSERT_NE(image, nullptr);
    // Kept to check below that a refused file does not touch the image, the same rule the loader's
    // own tests hold it to.
    const std::vector<uint32_t> before = image->pixels;
    const int loaded = gfxLoadBmpFromMemory(c.bytes.data(), c.bytes.size(), image);
    if (loaded == 0) {
      EXPECT_EQ(image->pixels, before);
    }
    // Released here, before the branches below that go on to the next case.
    gfxDestroyImage(image);
    // Both halves are checked, so the case also fails once our reader learns to read such a file,
    // and its expectation then has to be changed.
    if (c.agree == Agree::DesktopOnly) {
      EXPECT_FALSE(read);
      EXPECT_EQ(loaded, 1);
      continue;
    }
    EXPECT_EQ(read, loaded == 1);
    if (!read) {
      EXPECT_TRUE(ours.pixels.empty());
      continue;
    }
    // Ours read it, so its size is one the file's bytes bound: SDL's whole
    // picture is compared.
    GfxImage theirs;
    // The sizes have to match before the pixels are compared, because std::mismatch below runs to
    // the end of our pixels and would read past a smaller picture of theirs.
    if (!backendDecodeBmp(c.bytes.data(), c.bytes.size(), theirs) || ours.width != theirs.width ||
        ours.height != theirs.height) {
      ADD_FAILURE() << "ours " << ours.width << "x" << ours.height << ", SDL's " << theirs.width << "x"
                    << theirs.height;
      continue;
    }
    if (c.agree == Agree::Exactly) {
      // Finds only the first pixel that differs, which keeps a wrong picture to a single message
      // instead of one for each pixel. The index counts row by row from the top left.
      const auto differ = std::mismatch(ours.pixels.begin(), ours.pixels.end(), theirs.pixels.begin());
      if (differ.first != ours.pixels.end()) {
        ADD_FAILURE() << "pixel " << (differ.first - ours.pixels.begin()) << std::hex << ": ours " << *differ.first
                      << ", SDL's " << *differ.second;
      }
      continue;
    }
    for (size_t i = 0; i < ours.pixels.size(); ++i) {
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = (ours.pixels[i] >> shift) & 0xFF;
        const int b = (theirs.pixels[i] >> shift) & 0xFF;
        EXPECT_LE(std::abs(a - b), 3) << "pixel " << i << " bits " << shift;
      }
    }
  }
}


// ---- Sounds ---------------------------------------------------------------------

enum class Expect { Same, Close, BothRefuse, DesktopOnly };

struct SoundCase {
  std::string name;
  std::vector<uint8_t> bytes;
  // Same asks for equal length and samples at most 1 apart. Close is for sounds that are
  // resampled, with wider limits. BothRefuse and DesktopOnly both require our reader to fail and
  // differ in what the desktop does. There is no default, so every case has to state one.
  Expect expect;
};

// A tone at about a third of full scale, with every channel after the first inverted. The
// inversion makes swapped or wrongly doubled channels show, which equal channels would hide.
std::vector<uint8_t> sine16(int frames, int channels, int rate, int hz) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265358979 * hz * i / rate));
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(c ? -v : v));
  }
  return pcm16(samples);
}

// Counts samples and not frames, so callers multiply by the channels: 2 * 3000 gives 3000 stereo
// frames.
std::vector<uint8_t> float32(int samples, float value) {
  std::vector<uint8_t> out;
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < samples; ++i) putLe(out, bits, 4);
  return out;
}

// A RIFF file of the chunks given, in order; riffSize says what the RIFF
// header claims when given.
std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body) {
  // The id must have at least four characters, as exactly four are copied.
  std::vector<uint8_t> out(id, id + 4);
  // The length is that of the body alone. The padding byte added below for an odd body is not
  // counted, as RIFF prescribes, and a reader has to skip it to find the next chunk.
  putLe(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
  return out;
}

// A negative riffSize asks for the true size, which leaves 0 free to be claimed as a value. The
// size counts the four letters WAVE and the chunks, so 4 + 24 ends right after a plain fmt chunk:
// 8 bytes of chunk header and 16 of format.
std::vector<uint8_t> riffFile(const std::vector<std::vector<uint8_t>>& chunks, int64_t riffSize = -1) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // Only the stated size changes. All chunks are written in full whatever it says, so the cases
  // test whether a reader stops at the claim or at the end of the bytes.
  putLe(out, riffSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(riffSize), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The fmt chunk wavBytes writes for f.
std::vector<uint8_t> fmtChunk(const WavFormat& f) {
  // With no samples the file is the 12-byte RIFF header, the fmt chunk and the 8-byte header of an
  // empty data chunk. Cutting both ends leaves the fmt chunk with its own header.
  const std::vector<uint8_t> file = wavBytes(f, {});
  return std::vector<uint8_t>(file.begin() + 12, file.end() - 8);
}

// An extensible format's extension: valid bits, channel mask and the GUID
// of the sample format tag (the last byte changed when odd is set).
std::vector<uint8_t> extensible(uint16_t validBits, uint16_t tag, bool odd = false) {
  std::vector<uint8_t> out;
  // Counts the bytes after this field: 2 for the valid bits, 4 for the channel mask and 16 for the
  // GUID.
  putLe(out, 22, 2);
  putLe(out, validBits, 2);
  putLe(out, 3, 4);
  // The tag forms the first two bytes of the GUID, and the 14 below are the same for every sample
  // format used here.
  putLe(out, tag, 2);
  for (uint8_t b : {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71}) out.push_back(b);
  // The tag itself stays valid, so only a reader that compares the whole GUID refuses the file.
  if (odd) out.back() = 0x72;
  return out;
}

// Every 8-bit code, for both channels.
std::vector<uint8_t> everyCode() {
  // 1024 bytes, which is 512 stereo frames of 8 bits. As samples alternate between channels, even
  // codes fall on the left and odd ones on the right.
  std::vector<uint8_t> out;
  for (int repeat = 0; repeat < 4; ++repeat)
    for (int code = 0; code < 256; ++code) out.push_back(static_cast<uint8_t>(code));
  return out;
}

// frames of channels 16-bit samples, each channel its own tone and level.
std::vector<uint8_t> tones16(int frames, int channels, int rate) {
  // Channel c has a peak of 4000 + 3000 * c and a tone of 200 + 90 * c Hz. With each one
  // different, a wrong weight or a mixed-up order in the fold changes the result. The ninth
  // channel peaks at 28000, still inside 16 bits.
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples.push_back(static_cast<int16_t>((4000 + 3000 * c) * std::sin(2 * 3.14159265358979 * (200 + 90 * c) * i / rate)));
  return pcm16(samples);
}

// Both readers convert to 44100 Hz stereo. The built files that already have that rate need no
// resampling and can be held to Same, while other rates are Close.
std::vector<SoundCase> soundCases() {
  // 100 stereo frames, 400 bytes. Other formats reuse them as raw bytes: at 32 bits they are 50
  // frames, and their first 300 bytes are 50 frames at 24 bits.
  const std::vector<uint8_t> hundred = pcm16(constantStereo(100, 1234));
  // Several claims are picked to end at an exact place: 4 + 24 + 12 covers WAVE, the fmt chunk and
  // a junk chunk of 8 + 4 bytes, so the data chunk begins right where the RIFF size ends. The two
  // data chunks hold 1 and 100 frames, so the length shows it if the readers choose differently.
  std::vector<SoundCase> cases = {
      {"16-bit stereo 44100 Hz", wavBytes(wavFormat(1, 2, 44100, 16), sine16(3000, 2, 44100, 440)), Expect::Same},
      {"16-bit mono 44100 Hz", wavBytes(wavFormat(1, 1, 44100, 16), sine16(3000, 1, 44100, 440)), Expect::Same},
      {"8-bit stereo 44100 Hz", wavBytes(wavFormat(1, 2, 44100, 8), pcm8(2 * 777, 128 + 64)), Expect::Same},
      {"32-bit float stereo 44100 Hz", wavBytes(wavFormat(3, 2, 44100, 32), float32(2 * 3000, 0.5f)), Expect::Same},
      {"16-bit mono 22050 Hz", wavBytes(wavFormat(1, 1, 22050, 16), sine16(2205, 1, 22050, 300)), Expect::Close},
      {"16-bit stereo 48000 Hz", wavBytes(wavFormat(1, 2, 48000, 16), sine16(4800, 2, 48000, 500)), Expect::Close},
      {"8-bit mono 11025 Hz", wavBytes(wavFormat(1, 1, 11025, 8), pcm8(1000, 128 - 32)), Expect::Close},
      {"data chunk claims 4 GB", wavBytes(wavFormat(1, 2, 44100, 16), hundred, 0xFFFFFFFFll), Expect::Same},
      {"data cut inside a frame", cut(wavBytes(wavFormat(1, 2, 44100, 16), hundred), 44 + 4 * 50 + 3), Expect::Same},
      {"empty file", {}, Expect::BothRefuse},
      {"cut inside the header", cut(wavBytes(wavFormat(1, 2, 44100, 16), hundred), 30), Expect::BothRefuse},
      {"empty data chunk", wavBytes(wavFormat(1, 2, 44100, 16), {}), Expect::Same},
      {"zero channels", wavBytes(wavFormat(1, 0, 44100, 16), hundred), Expect::BothRefuse},
      {"zero sample rate", wavBytes(wavFormat(1, 2, 0, 16), hundred), Expect::BothRefuse},
      {"12-bit samples", wavBytes(wavFormat(1, 2, 44100, 12), hundred), Expect::BothRefuse},
      {"unknown format tag", wavBytes(wavFormat(0x1234, 2, 44100, 16), hundred), Expect::BothRefuse},
      {"converts to gigabytes", wavBytes(wavFormat(1, 1, 1, 8), pcm8(200000, 128)), Expect::BothRefuse},

      // Companded, and float of other widths.
      {"A-law stereo", wavBytes(wavFormat(6, 2, 44100, 8), everyCode()), Expect::Same},
      {"mu-law stereo", wavBytes(wavFormat(7, 2, 44100, 8), everyCode()), Expect::Same},
      {"A-law of 16 bits", wavBytes(wavFormat(6, 2, 44100, 16), everyCode()), Expect::BothRefuse},
      {"64-bit float", wavBytes(wavFormat(3, 2, 44100, 64), float32(4 * 100, 0.25f)), Expect::BothRefuse},
      {"16-bit float", wavBytes(wavFormat(3, 2, 44100, 16), hundred), Expect::BothRefuse},
      {"24-bit stereo", wavBytes(wavFormat(1, 2, 44100, 24), std::vector<uint8_t>(hundred.begin(), hundred.begin() + 300)), Expect::Same},
      {"32-bit stereo", wavBytes(wavFormat(1, 2, 44100, 32), hundred), Expect::Same},

      // Block aligns other than channels x bytes: frames are packed whatever it says.
      {"block align 2 for 16-bit stereo", wavBytes(wavFormat(1, 2, 44100, 16, 2), hundred), Expect::Same},
      {"block align 1 for 16-bit stereo", wavBytes(wavFormat(1, 2, 44100, 16, 1), hundred), Expect::Same},
      {"block align 3 for 16-bit stereo", wavBytes(wavFormat(1, 2, 44100, 16, 3), hundred), Expect::BothRefuse},
      {"block align 6 for 16-bit stereo", wavBytes(wavFormat(1, 2, 44100, 16, 6), hundred), Expect::BothRefuse},
      {"block align 8 for 16-bit stereo", wavBytes(wavFormat(1, 2, 44100, 16, 8), hundred), Expect::BothRefuse},
      // The desktop counts 24-bit frames by the block align, then reads past the data.
      {"block align 3 for 24-bit stereo", wavBytes(wavFormat(1, 2, 44100, 24, 3), std::vector<uint8_t>(hundred.begin(), hundred.begin() + 300)), Expect::DesktopOnly},
      {"block align 4 for 24-bit stereo", wavBytes(wavFormat(1, 2, 44100, 24, 4), std::vector<uint8_t>(hundred.begin(), hundred.begin() + 300)), Expect::BothRefuse},
      {"block align 0", [&] {
         std::vector<uint8_t> file = wavBytes(wavFormat(1, 2, 44100, 16), hundred);
         // Bytes 32 and 33 are the block align: 12 bytes of RIFF header, 8 of chunk header and 12
         // into the format. The 0 is written into the finished file because the extensible cases
         // pass 0 to wavFormat and still load, so passing it there would not give this file.
         file[32] = file[33] = 0;
         return file;
       }(), Expect::BothRefuse},

      // Chunks out of order, twice over, or past the RIFF chunk's end.
      {"fmt after data", riffFile({chunk("data", hundred), fmtChunk(wavFormat(1, 2, 44100, 16))}), Expect::BothRefuse},
      {"data, fmt, data", riffFile({chunk("data", hundred), fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}), Expect::BothRefuse},
      {"a second fmt before data", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), fmtChunk(wavFormat(1, 1, 22050, 16)), chunk("data", hundred)}), Expect::Same},
      {"a second fmt after data", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred), fmtChunk(wavFormat(1, 1, 22050, 8))}), Expect::Same},
      {"a short fmt first", riffFile({chunk("fmt ", {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0}), fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}), Expect::BothRefuse},
      {"two data chunks", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", pcm16({7, 7})), chunk("data", hundred)}), Expect::Same},
      {"RIFF size ending before data", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}, 4 + 24), Expect::BothRefuse},
      {"RIFF size ending inside the data header", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}, 4 + 24 + 4), Expect::Same},
      {"RIFF size ending inside the data", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}, 4 + 24 + 8 + 40), Expect::Same},
      {"RIFF size 0", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}, 0), Expect::Same},
      {"RIFF size 4", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("data", hundred)}, 4), Expect::BothRefuse},
      {"data just past the RIFF size", riffFile({fmtChunk(wavFormat(1, 2, 44100, 16)), chunk("junk", {1, 2, 3, 4}), chunk("data", hundred)}, 4 + 24 + 12), Expect::BothRefuse},

      // Rates above 384 kHz, up to the desktop converter's limit.
      {"384001 Hz", wavBytes(wavFormat(1, 2, 384001, 16), sine16(40000, 2, 384001, 1000)), Expect::Close},
      {"768000 Hz", wavBytes(wavFormat(1, 2, 768000, 16), sine16(80000, 2, 768000, 1000)), Expect::Close},
      {"4194217 Hz", wavBytes(wavFormat(1, 2, 4194217, 16), sine16(200000, 2, 4194217, 1000)), Expect::Close},
      // The desktop still converts these, to a length of the wrong rate.
      {"4194218 Hz", wavBytes(wavFormat(1, 2, 4194218, 16), sine16(200000, 2, 4194218, 1000)), Expect::DesktopOnly},
      {"4194302 Hz", wavBytes(wavFormat(1, 2, 4194302, 16), sine16(200000, 2, 4194302, 1000)), Expect::DesktopOnly},
      {"4194303 Hz", wavBytes(wavFormat(1, 2, 4194303, 16), hundred), Expect::BothRefuse},
      {"2^31 Hz", wavBytes(wavFormat(1, 2, 0x80000000u, 16), hundred), Expect::BothRefuse},

      // Extensible formats: the sample format is the whole GUID.
      {"extensible PCM", wavBytes(wavFormat(0xFFFE, 2, 44100, 16, 0, extensible(16, 1)), hundred), Expect::Same},
      {"extensible float", wavBytes(wavFormat(0xFFFE, 2, 44100, 32, 0, extensible(32, 3)), float32(2 * 100, -0.75f)), Expect::Same},
      {"extensible A-law", wavBytes(wavFormat(0xFFFE, 2, 44100, 8, 0, extensible(8, 6)), everyCode()), Expect::Same},
      {"extensible, 24 valid bits of 32", wavBytes(wavFormat(0xFFFE, 2, 44100, 32, 0, extensible(24, 1)), hundred), Expect::Same},
      {"extensible, GUID off by a byte", wavBytes(wavFormat(0xFFFE, 2, 44100, 16, 0, extensible(16, 1, true)), hundred), Expect::BothRefuse},
      {"extensible without its extension", wavBytes(wavFormat(0xFFFE, 2, 44100, 16), hundred), Expect::BothRefuse},
      {"extensible, extension too short", wavBytes(wavFormat(0xFFFE, 2, 44100, 16, 0, {10, 0, 16, 0, 3, 0, 0, 0, 1, 0}), hundred), Expect::BothRefuse},
  };
  // 3 to 8 channels fold into two as the desktop folds them; 9 it does not convert.
  for (int channels = 3; channels <= 9; ++channels) {
    cases.push_back({std::to_string(channels) + " channels",
                     wavBytes(wavFormat(1, static_cast<uint16_t>(channels), 44100, 16), tones16(2000, channels, 44100)),
                     channels <= 8 ? Expect::Same : Expect::BothRefuse});
  }
  cases.push_back({"6 channels at 48000 Hz", wavBytes(wavFormat(1, 6, 48000, 16), tones16(4800, 6, 48000)), Expect::Close});
  for (const char* name : {"casino", "slot_payoff", "coin_drop", "spinstop", "payout"}) {
    // The game's own sounds are held to the strict comparison. The assert on empty bytes in the
    // test reports a file that could not be read.
    cases.push_back({name, fileBytes(datatest::dataPath(std::string("sounds/") + name + ".wav")), Expect::Same});
  }
  return cases;
}

// Largest difference between two sounds of about the same length, over the
// frames both have; edge leaves out that share of them at either end.
int largestDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, double edge = 0) {
  // Only the common part is compared, so a difference in length goes unseen here and the caller
  // has to check the frames. With nothing in common the result is 0.
  const size_t both = std::min(a.size(), b.size());
  // Counted in samples of interleaved sound: for 8820 samples, which is 4410 stereo frames, an
  // edge of 0.02 leaves out 176 at either end.
  const size_t skip = static_cast<size_t>(static_cast<double>(both) * edge);
  int worst = 0;
  // The subtraction is done in int, so samples at opposite extremes do not overflow. Testing i +
  // skip rather than both - skip keeps the unsigned numbers from wrapping below 0.
  for (size_t i = skip; i + skip < both; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// Converts each file with both decoders to the same output and under the same size limit, then
// applies the comparison its case names. Calling the decoders directly needs no running sound
// engine.
TEST(ReadersAgree, SoundsAsTheDesktopLoaderConvertsThem) {
  for (const SoundCase& c : soundCases()) {
    SCOPED_TRACE(c.name);
    // Without this, a data file that was not found would look like one more file to refuse. ASSERT
    // ends the whole test here, not only the case.
    ASSERT_FALSE(c.bytes.empty() && c.expect != Expect::BothRefuse) << "data file missing";
    WaveData ours;
    WaveData theirs;
    std::string error;
    const bool read = readWav(c.bytes.data(), c.bytes.size(), 44100, 2, kMaxWaveTotalBytes, ours, error);
    // The desktop decoder gets bytes of its own, so nothing it does to them can reach the case.
    std::vector<uint8_t> copy = c.bytes;
    const bool loaded = decodeWaveBytes(copy, 44100, 2, kMaxWaveTotalBytes, theirs, error);
    if (c.expect == Expect::BothRefuse || c.expect == Expect::DesktopOnly) {
      EXPECT_FALSE(read);
      // One comparison covers both kinds: the desktop has to load the file for DesktopOnly and
      // refuse it for BothRefuse.
      EXPECT_EQ(loaded, c.expect == Expect::DesktopOnly);
      // A refusal must not leave a frame count behind, even when the reader had got as far as the
      // data.
      EXPECT_EQ(ours.frames, 0);
      continue;
    }
    // Both have to succeed from here on. The message says which side refused, and the case ends
    // because there are no two sounds to compare.
    if (!read || !loaded) {
      ADD_FAILURE() << "ours " << (read ? "read" : "refused") << " it, the desktop " << (loaded ? "loaded" : "refused") << " it";
      continue;
    }
    if (c.expect == Expect::Same) {
      EXPECT_EQ(ours.frames, theirs.frames);
      // One step of difference is allowed for rounding to 16 bits.
      EXPECT_LE(largestDifference(ours.samples, theirs.samples), 1);
    } else {
      // Resamplers differ in their filters (most at the ends), not in length
      // or level.
      EXPECT_NEAR(ours.frames, theirs.frames, theirs.frames / 100 + 2);
      // 1500 is an eighth of the 12000 peak of the tones, enough for different filters but not for
      // a wrong level or a shifted tone. The first and last 2 percent are left out.
      EXPECT_LE(largestDifference(ours.samples, theirs.samples, 0.02), 1500);
    }
  }
}

// Checks our reader alone against worked values: each mono sample is the mean of its frame, (1000
// + 3000) / 2 = 2000 and (-2000 - 4000) / 2 = -3000. The file is already at 44100 Hz, so no
// resampling blurs them and the match can be exact.
TEST(WavReader, MonoOutputFoldsTheChannels) {
  WaveData wave;
  std::string error;
  const std::vector<uint8_t> stereo = wavBytes(wavFormat(1, 2, 44100, 16), pcm16({1000, 3000, -2000, -4000}));
  ASSERT_TRUE(readWav(stereo.data(), stereo.size(), 44100, 1, kMaxWaveTotalBytes, wave, error));
  EXPECT_EQ(wave.samples, (std::vector<int16_t>{2000, -3000}));
}

}  // namespace
