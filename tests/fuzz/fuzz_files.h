// Scratch files for the fuzz targets: the loaders read paths, so each input
// is written to a private folder that lives as long as the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

// The process's own scratch folder under $TMPDIR, created on first use,
// removed at a normal exit (a crash leaves it; fuzz.sh clears its TMPDIR).
// Never destroyed, so exit handlers can still use it.
inline const std::string& fuzzScratchDir() {
  static const std::string& dir = *new std::string([] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torvel-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return std::string(made);
  }());
  return dir;
}

// Writes bytes to path, replacing what was there.
inline void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::perror(path.c_str());
    std::abort();
  }
  std::fclose(file);
}

// Removes the scratch folder and what the target put in it.
inline void fuzzRemoveScratch(std::initializer_list<const char*> names) {
  const std::string& dir = fuzzScratchDir();
  for (const char* name : names) std::remove((dir + "/" + name).c_str());
  std::remove(dir.c_str());
}
