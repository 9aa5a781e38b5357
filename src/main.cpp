// Torvel Slots: a five-reel slot machine.
#include "game/frame_loop.h"

int main() { return runGame(); }
