// Coloured dots drifting behind the machine, moved on a thread of their own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gfx.h"

struct StarDot {
  float x = 0.0f;
  float y = 0.0f;
  uint32_t colour = 0;  // 0x00RRGGBB
};

// Time between two steps of the motion.
constexpr int32_t kStarfieldStepMs = 33;

struct Starfield {
  StarDot* dots = nullptr;
  int32_t dotCount = 0;
  int32_t fieldWidth = 0;
  int32_t fieldHeight = 0;
  float speed = 0.0f;
  float angle = 0.0f;
  PlatformLock* lock = nullptr;
  // Changes, under lock, whenever the dots move; no two fields share a value.
  // 0 for dots placed by hand and not stepped yet: never taken as unchanged.
  uint64_t version = 0;
  int32_t stepMs = kStarfieldStepMs;
  std::atomic<bool> running{false};
  std::atomic<bool> stopRequested{false};
  // The thread waits out each step on wake, so a stop need not wait for the
  // step to end; the stop waits on it for the thread's end.
  std::mutex stepMutex;
  std::condition_variable wake;
};

// Spreads count dots over width x height and starts the stepping thread.
void createStarfield(Starfield& field, int32_t count, int32_t width, int32_t height);
// Sets direction (radians, 0 = right, towards down) and pixels per step.
void setDrift(Starfield& field, float angle, float speed);
// The dots where they are now.
std::vector<StarDot> starDots(Starfield& field);
// The dots' version now (see Starfield::version).
uint64_t starfieldVersion(Starfield& field);
// The dots where they are now into dots; returns their version.
uint64_t takeStarDots(Starfield& field, std::vector<StarDot>& dots);
// The 3 x 3 square a dot covers, rounded as its box rounds it.
GfxRect dotSquare(const StarDot& dot);
// Draws one dot on target (the window for nullptr).
void drawStarDot(GfxImage* target, const StarDot& dot);
// Draws every dot on target.
void drawStarfield(Starfield& field, GfxImage* target = nullptr);
// One step of the motion (the thread's body repeats it).
void stepStarfieldOnce(Starfield& field);
// Body of the stepping thread.
void stepStarfield(void* field);
// Stops the thread, waits for it, frees the dots and the lock.
void stopStarfield(Starfield& field);
