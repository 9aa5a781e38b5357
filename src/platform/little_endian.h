// Little-endian fields, as BMP and WAV files store their numbers: our
// readers, the wave loader and the data generator read and write them here.
#pragma once

#include <cstdint>

// The unsigned value of the count bytes (1 to 4) at p, least significant first.
constexpr uint32_t readLittleEndian(const uint8_t* p, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
  return value;
}

constexpr uint32_t readLe16(const uint8_t* p) { return readLittleEndian(p, 2); }
constexpr uint32_t readLe32(const uint8_t* p) { return readLittleEndian(p, 4); }

// Stores value in the four bytes at p, least significant first.
inline void writeLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
