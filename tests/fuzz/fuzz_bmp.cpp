// BMP loading into existing images of several sizes: whatever the file says,
// only the area common to picture and image may be written.
#include <cstdint>
#include <cstdlib>

#include "platform/gfx.h"

namespace {

constexpr int32_t kSizes[][2] = {{1, 1}, {13, 7}, {64, 64}, {445, 72}};
GfxImage* images[4];

void destroyImages() {
  for (GfxImage*& image : images) gfxDestroyImage(image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < 4; ++i) images[i] = gfxCreateImage(kSizes[i][0], kSizes[i][1]);
  std::atexit(destroyImages);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (GfxImage* image : images) {
    if (gfxLoadBmpFromMemory(data, size, image) == 0) break;  // unreadable for one size, unreadable for all
  }
  // No window is open: the window surface is no target and must stay so.
  if (gfxLoadBmpFromMemory(data, size, nullptr) != 0) std::abort();
  return 0;
}
