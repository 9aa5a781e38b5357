// The one place the loaders read files.
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/gfx.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// A regular file over the limit is refused unread; whatever the file is, no
// more than the limit is ever read.
int readFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(platformPath(path).c_str(), "rb"));
  if (!file) return 0;
  std::vector<uint8_t> data;
  struct stat status {};
  if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode)) {
    if (static_cast<uint64_t>(status.st_size) > maxBytes) return 0;
    data.reserve(static_cast<size_t>(status.st_size));
  }
  uint8_t chunk[1 << 16];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    if (got > maxBytes - data.size()) return 0;
    data.insert(data.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) return 0;
  bytes.swap(data);
  return 1;
}
