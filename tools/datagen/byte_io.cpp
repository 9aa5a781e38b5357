/*
 * Packs and unpacks little-endian fields in a byte vector and moves whole files between memory and
 * disk.
 */
#include "byte_io.h"

#include <cstdio>

#include "platform/little_endian.h"

void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void put32(Bytes& b, uint32_t v) {
  // The low half goes first: 0x11223344 is stored as 44 33 22 11.
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// Reads exactly four characters, so tag must have at least that many.
void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

uint32_t get16(const Bytes& b, size_t at) { return readLe16(b.data() + at); }

uint32_t get32(const Bytes& b, size_t at) { return readLe32(b.data() + at); }

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing can report a failed flush of buffered data, so its result counts too; it comes first
  // so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

Bytes readFileBytes(const std::string& path) {
  Bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  unsigned char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
  std::fclose(f);
  return b;
}
