// Torvel Slots: a five-reel slot machine.
#include "game/frame_loop.h"

int main() {
  runGame();
  return 0;
}
