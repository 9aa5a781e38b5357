// The fixed-rate tick source of the frame loop.
#pragma once

#include <cstdint>

struct FrameTimer {
  double nextDue = 0.0;
  double lastTick = 0.0;
  double lastSample = 0.0;
  double interval = 0.0;
  int32_t rate = 0;
  double elapsed = 0.0;
};

FrameTimer createFrameTimer(int32_t rate);
// True when a tick is granted; the next deadline counts from this reading.
bool isDue(FrameTimer& timer);
