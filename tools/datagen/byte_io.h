// Little-endian fields and whole files, for the BMP and WAV writers and readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Appends the low 16 bits of v, least significant byte first.
void put16(Bytes& bytes, uint32_t v);
// Appends v, least significant byte first.
void put32(Bytes& bytes, uint32_t v);
// Appends the four characters of a chunk tag such as "RIFF".
void putTag(Bytes& bytes, const char* tag);
// The 16-bit field at `at` (the caller checks the length).
uint32_t get16(const Bytes& bytes, size_t at);
// The 32-bit field at `at` (the caller checks the length).
uint32_t get32(const Bytes& bytes, size_t at);
// Writes bytes to path; false when the file cannot be written whole.
bool writeFileBytes(const std::string& path, const Bytes& bytes);
// The whole file; empty when it cannot be read.
Bytes readFileBytes(const std::string& path);
