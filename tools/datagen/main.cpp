// Writes the game's data set into the folder named on the command line.
#include <cstdio>
#include <string>

#include "data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!writeDataSet(argv[1], &error)) {
    std::fprintf(stderr, "torvel-datagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
