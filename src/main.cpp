// Torvel Slots: a five-reel slot machine.
#include <cstdio>
#include <cstring>

#include "app/data_folder.h"
#include "app/frame_loop.h"
#include "app/usage_line.h"
#include "platform/process_setup.h"

int main(int argc, char** argv) {
  prepareProcess();
  // Any other argument is ignored.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts(usageLine().c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("torvel-slots " TORVEL_VERSION);
      return 0;
    }
  }
  moveToDataFolder();
  return runGame();
}
