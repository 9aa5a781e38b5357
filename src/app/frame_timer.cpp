#include "app/frame_timer.h"

#include "platform/gfx.h"

FrameTimer createFrameTimer(int32_t rate) {
  FrameTimer timer;
  timer.nextDue = clockSeconds();
  timer.lastTick = clockSeconds();
  timer.lastSample = 0.0;
  timer.interval = 1.0 / rate;
  timer.rate = rate;
  timer.elapsed = 0.0;
  return timer;
}

bool isDue(FrameTimer& timer) {
  timer.lastSample = clockSeconds();
  if (!(timer.lastSample > timer.nextDue)) return false;
  timer.elapsed = timer.lastSample - timer.lastTick;
  timer.lastTick = timer.lastSample;
  // Counted from this reading, so missed ticks are never made up in a burst.
  timer.nextDue = timer.lastSample + timer.interval;
  return true;
}
