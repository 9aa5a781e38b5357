// The desktop holds no files in memory: every one is read from the file system.
#include "platform/backend.h"

int backendReadHeldFile(const std::string& /*path*/, uint64_t /*maxBytes*/, std::vector<uint8_t>& /*bytes*/) {
  return -1;
}
