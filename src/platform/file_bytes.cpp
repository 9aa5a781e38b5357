// The one place the loaders read files.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <new>

#include "platform/backend.h"
#include "platform/gfx.h"

namespace {

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

struct FallbackFolder {
  std::mutex mutex;
  std::string folder;
};

FallbackFolder& fallbackFolder() {
  static FallbackFolder fallback;
  return fallback;
}

int openForReading(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// The path's own file, or the fallback folder's when the path names nothing.
int openWithFallback(const std::string& path) {
  const std::string local = platformPath(path);
  const int fd = openForReading(local);
  if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR) || local.empty() || local[0] == '/') return fd;
  std::string folder;
  {
    std::lock_guard<std::mutex> hold(fallbackFolder().mutex);
    folder = fallbackFolder().folder;
  }
  return folder.empty() ? fd : openForReading(folder + "/" + local);
}

}  // namespace

void setFileFallbackFolder(const std::string& folder) {
  std::lock_guard<std::mutex> hold(fallbackFolder().mutex);
  fallbackFolder().folder = folder;
}

// Only a regular file is read: a FIFO, a device (such as /dev/zero) or a
// folder is refused, and opening without blocking means a FIFO nobody writes
// to cannot hold the caller. A file over the limit is refused unread, and no
// more than its size and one byte is ever read (a file that grows meanwhile
// fails).
int readFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int held = backendReadHeldFile(path, maxBytes, bytes);
  if (held >= 0) return held;
  Descriptor file;
  file.fd = openWithFallback(path);
  if (file.fd < 0) return 0;
  struct stat status {};
  if (fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > maxBytes) return 0;
  try {
    std::vector<uint8_t> data(static_cast<size_t>(status.st_size) + 1);  // one more byte tells a grown file
    size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = read(file.fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return 0;
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (got > static_cast<size_t>(status.st_size)) return 0;  // grew while read: no whole file to give
    data.resize(got);
    bytes.swap(data);
  } catch (const std::bad_alloc&) {
    return 0;  // too big for the memory left: a failed load like any other
  }
  return 1;
}
