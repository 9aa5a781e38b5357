// Torvel Slots: a five-reel slot machine.
#include <cstdio>
#include <cstring>

#include "game/data_folder.h"
#include "game/frame_loop.h"
#include "platform/process_setup.h"

int main(int argc, char** argv) {
  prepareProcess();
  // Any other argument is ignored.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("Usage: torvel-slots   (a slot machine: F1 coin, F2/F3 bet, F4 or Space spin, F12 pay table, Esc quits)");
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
