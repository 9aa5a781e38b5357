// Where the platform's readings come from and where its trace lines go: the
// system clock, the shared generator, the real devices and standard output,
// unless another source is put in their place. Only the testing library
// (src/platform/testing) does, for tests, benchmarks and tools; the game
// never does. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx.h"

// ---- Clock ------------------------------------------------------------------

using ClockSource = double (*)();
// nullptr restores the system clock.
void setClockSource(ClockSource source);
// The system's monotonic clock, in the units clockSeconds counts.
double systemClockSeconds();

// ---- Random numbers -----------------------------------------------------------

struct RandomSource {
  double (*next)();             // the next draw in [0, 1)
  void (*seed)(uint32_t seed);  // what reseedRandomWith does instead
};
// nullptr restores the shared generator. The source must outlive its use.
void setRandomSource(const RandomSource* source);
// The shared generator itself, for a source that falls back on it.
double sharedRandom01();
void seedSharedRandom(uint32_t seed);

// ---- Input --------------------------------------------------------------------

struct KeySource {
  bool (*keyDown)(int32_t scancode);         // scancode already checked
  bool (*pressPending)();                    // see inputKeyPressPending
  bool (*pressedWithAlt)(int32_t scancode);  // see gfxKeyPressedWithAlt
};
// nullptr restores the real keyboard. The source must outlive its use.
void setKeySource(const KeySource* source);
// All -1: no pointer.
using MouseSource = GfxMouseState (*)();
// nullptr restores the real mouse.
void setMouseSource(MouseSource source);

// ---- Trace ----------------------------------------------------------------------

// Returns true when it took the line; false sends it on to standard output.
using TraceSink = bool (*)(const std::string& line);
// nullptr restores standard output.
void setTraceSink(TraceSink sink);
