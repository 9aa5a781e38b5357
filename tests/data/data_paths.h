// Where the generated data set lives for the tests.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>

namespace datatest {

// The build folder holding images/, sounds/ and the font folders.
inline std::string dataDir() {
  const char* dir = std::getenv("TORVEL_DATA_DIR");
#ifdef TORVEL_BUILT_DATA_DIR
  return dir && *dir ? dir : TORVEL_BUILT_DATA_DIR;
#else
  return dir && *dir ? dir : ".";
#endif
}

inline std::string dataPath(const std::string& relative) { return dataDir() + "/" + relative; }

// Test name from a data path: "images/slotmach.bmp" -> "slotmach".
inline std::string caseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace datatest
