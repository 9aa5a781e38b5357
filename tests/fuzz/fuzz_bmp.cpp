// BMP loading into existing images of several sizes: whatever the file says,
// only the area common to picture and image may be written.
#include <cstdint>
#include <cstdlib>

#include "fuzz_files.h"
#include "platform/gfx.h"

namespace {

constexpr int32_t kSizes[][2] = {{1, 1}, {13, 7}, {64, 64}, {445, 72}};
GfxImage* images[4];

void removeScratch() {
  for (GfxImage*& image : images) gfxDestroyImage(image);
  fuzzRemoveScratch({"picture.bmp"});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < 4; ++i) images[i] = gfxCreateImage(kSizes[i][0], kSizes[i][1]);
  std::atexit(removeScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzScratchDir() + "/picture.bmp";
  fuzzWriteFile(path, data, size);
  for (GfxImage* image : images) {
    if (gfxLoadBmp(path, image) == 0) break;  // unreadable for one size, unreadable for all
  }
  // No window is open: the window surface is no target and must stay so.
  gfxLoadBmp(path, nullptr);
  return 0;
}
