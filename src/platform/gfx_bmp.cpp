// BMP pictures into existing images, from a file or from bytes in memory.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/little_endian.h"
#include "platform/platform_window.h"

namespace {

// A decoder may allocate what the header claims, whatever the file holds, so
// a few bytes could cost gigabytes: larger pictures are refused. Decoding
// takes about 70 ms per 4 Mi pixels, so six pictures at the limit still load
// in well under a second. The largest font sheet is this size; the game's
// pictures are a tenth of it.
constexpr int64_t kMaxBmpPixels = int64_t{1} << 22;

// Width x height the header claims; 0 when it is no BMP, which leaves the
// verdict to the decoder. Bytes past the end read as 0, as decoders take
// them: a cut header still claims a size.
int64_t claimedPixels(const uint8_t* bytes, size_t size) {
  uint8_t head[26] = {};
  std::memcpy(head, bytes, std::min(size, sizeof head));
  if (size < 2 || head[0] != 'B' || head[1] != 'M') return 0;
  auto u16 = [&](int at) { return static_cast<int64_t>(readLe16(head + at)); };
  auto s32 = [&](int at) { return static_cast<int64_t>(static_cast<int32_t>(readLe32(head + at))); };
  if (s32(14) == 12) return u16(18) * u16(20);  // the old 12-byte header
  return std::llabs(s32(18)) * std::llabs(s32(22));
}

}  // namespace

// Running out of memory while decoding is a failed load like any other.
int gfxLoadBmpFromMemory(const uint8_t* bytes, size_t size, GfxImage* image) try {
  GfxImage* target = image ? image : windowSurface();
  if (!target || !bytes || size == 0 || size > kMaxDataFileBytes) return 0;
  if (claimedPixels(bytes, size) > kMaxBmpPixels) return 0;
  GfxImage picture;
  if (!backendDecodeBmp(bytes, size, picture)) return 0;
  const int width = std::min(picture.width, target->width);
  const int height = std::min(picture.height, target->height);
  if (width > 0 && height > 0) noteImageWritten(*target, 0, 0, width - 1, height - 1);
  for (int y = 0; y < height; ++y) {
    std::memcpy(imagePixels(*target) + static_cast<size_t>(y) * target->width,
                picture.pixels.data() + static_cast<size_t>(y) * picture.width, static_cast<size_t>(width) * 4);
  }
  return 1;
} catch (const std::bad_alloc&) {
  return 0;
}

int gfxLoadBmp(const std::string& path, GfxImage* image) {
  if (!image && !windowSurface()) return 0;
  std::vector<uint8_t> bytes;
  if (!readFileBytes(path, kMaxDataFileBytes, bytes)) return 0;
  return gfxLoadBmpFromMemory(bytes.data(), bytes.size(), image);
}
