// The window a measuring program is asked for on its command line, shared by
// the game's measure and the floors it is compared with so both read it alike.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

struct WindowAsked {
  int32_t width = 0;  // 0 x 0: the program's own size
  int32_t height = 0;
  bool fullScreen = false;
};

// "WIDTHxHEIGHT" or "full" (full screen on the desktop's size).
inline bool readWindowAsked(const char* text, WindowAsked& asked) {
  if (std::strcmp(text, "full") == 0) {
    asked.fullScreen = true;
    return true;
  }
  int width = 0, height = 0;
  if (std::sscanf(text, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return false;
  asked.width = width;
  asked.height = height;
  return true;
}
