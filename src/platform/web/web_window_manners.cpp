// What a page's window leaves to the page: its size follows the browser's,
// and it is never kept above others.
#include "platform/backend.h"

void backendWindowState(int32_t& width, int32_t& height, bool& fullScreen) {
  width = 0;
  height = 0;
  fullScreen = false;
}

void backendSetWindowSize(int32_t, int32_t) {}

void backendSetKeptOnTop(bool) {}
