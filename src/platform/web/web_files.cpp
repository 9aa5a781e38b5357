// The game's data files as the page put them in memory before main began,
// read on the game's thread without the round trips to the page's thread
// that each file system call takes from a worker (five a file).
#include <emscripten.h>
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx.h"

namespace {

struct HeldFile {
  std::string path;  // as the page packed it, from the file system's root
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

// Filled before main begins, read only after.
std::vector<HeldFile>& heldFiles() {
  static std::vector<HeldFile> files;
  return files;
}

// The page put the files under the root; the game reads them relative to the
// folder it works in, which it settles before its first file.
bool workingInRoot() {
  static const bool inRoot = [] {
    char folder[2] = {};
    return getcwd(folder, sizeof folder) != nullptr && folder[0] == '/' && folder[1] == '\0';
  }();
  return inRoot;
}

}  // namespace

// Called by the page on its thread, before main: the file's bytes stay there
// for the whole run.
extern "C" EMSCRIPTEN_KEEPALIVE void webHoldDataFile(const char* path, const uint8_t* bytes, uint32_t size) {
  heldFiles().push_back(HeldFile{path, bytes, size});
}

int backendReadHeldFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  if (heldFiles().empty() || path.empty() || path[0] == '/' || !workingInRoot()) return -1;
  const std::string local = platformPath(path);
  for (const HeldFile& file : heldFiles()) {
    if (file.path != local) continue;
    if (file.size > maxBytes) return 0;
    try {
      bytes.assign(file.bytes, file.bytes + file.size);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return 1;
  }
  return -1;
}
