// Torvel Slots: a five-reel slot machine.
#include "game/frame_loop.h"
#include "platform/process_setup.h"

int main() {
  prepareProcess();
  return runGame();
}
