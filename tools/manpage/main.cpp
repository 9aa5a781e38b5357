// Writes the manual page:
//   torvel-manpage VERSION SUMMARY DESCRIPTION_FILE DATA_FOLDER OUTPUT
// DATA_FOLDER is where the package puts the data.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "manual_page.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s VERSION SUMMARY DESCRIPTION_FILE DATA_FOLDER OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream described(argv[3]);
  std::ostringstream description;
  if (described) description << described.rdbuf();
  if (!described || described.bad()) {
    std::fprintf(stderr, "torvel-manpage: cannot read %s\n", argv[3]);
    return 1;
  }
  std::ofstream out(argv[5], std::ios::binary);
  out << manualPage(usage(), ManualFacts{argv[1], argv[2], description.str(), argv[4]});
  out.close();
  if (!out) {
    std::fprintf(stderr, "torvel-manpage: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
