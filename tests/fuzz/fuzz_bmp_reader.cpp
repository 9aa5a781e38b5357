// Our own BMP reader alone, as the browser build runs it; also built for 32
// bits (fuzz_bmp_reader32), where size_t is as narrow as in the browser.
#include <cstdint>
#include <cstdlib>

#include "platform/decode/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GfxImage picture;
  if (!readBmp(data, size, picture)) {
    if (!picture.pixels.empty() || picture.width != 0) std::abort();  // a refusal leaves nothing
    return 0;
  }
  if (picture.width <= 0 || picture.height <= 0) std::abort();
  const uint64_t pixels = static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
  if (picture.pixels.size() != pixels) std::abort();
  // Every pixel is in the file: at least one bit each.
  if (pixels > uint64_t{size} * 8) std::abort();
  return 0;
}
