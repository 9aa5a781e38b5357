#include "presentation/starfield.h"

#include <chrono>
#include <cmath>
#include <new>

#include "platform/pixels.h"

namespace {

std::atomic<uint64_t> lastVersion{0};

uint64_t newVersion() { return ++lastVersion; }

}  // namespace

void createStarfield(Starfield& field, int32_t count, int32_t width, int32_t height) {
  field.dots = count > 0 ? new (std::nothrow) StarDot[static_cast<size_t>(count)]() : nullptr;
  field.dotCount = field.dots ? count : 0;
  field.fieldWidth = width;
  field.fieldHeight = height;
  field.speed = 0.0f;
  field.angle = 0.0f;
  // The generator is not seeded yet, so every run starts with the same sky.
  for (int32_t i = 0; i < field.dotCount; ++i) {
    StarDot& dot = field.dots[i];
    dot.x = static_cast<float>(rnd01() * width);
    dot.y = static_cast<float>(rnd01() * height);
    dot.colour = static_cast<uint32_t>(std::lround(rnd01() * 16777215.0));
  }
  field.version = newVersion();
  field.lock = lockCreate();
  field.stopRequested = false;
  field.running = true;
  // Without a thread nobody would ever clear running and the stop would wait forever.
  if (!threadStart(stepStarfield, &field)) field.running = false;
}

void setDrift(Starfield& field, float angle, float speed) {
  lockAcquire(field.lock);
  field.angle = angle;
  field.speed = speed;
  lockRelease(field.lock);
}

// Called with the frame's gfxLock held: frame lock first, then ours.
std::vector<StarDot> starDots(Starfield& field) {
  std::vector<StarDot> dots;
  takeStarDots(field, dots);
  return dots;
}

uint64_t starfieldVersion(Starfield& field) {
  lockAcquire(field.lock);
  const uint64_t version = field.version;
  lockRelease(field.lock);
  return version;
}

uint64_t takeStarDots(Starfield& field, std::vector<StarDot>& dots) {
  lockAcquire(field.lock);
  dots.assign(field.dots, field.dots + field.dotCount);
  const uint64_t version = field.version;
  lockRelease(field.lock);
  return version;
}

GfxRect dotSquare(const StarDot& dot) {
  constexpr double kFar = 1e9;  // within reach of 32 bits
  const int32_t x = static_cast<int32_t>(roundPosition(dot.x, kFar));
  const int32_t y = static_cast<int32_t>(roundPosition(dot.y, kFar));
  return GfxRect{x, y, x + 2, y + 2, false};
}

void drawStarDot(GfxImage* target, const StarDot& dot) {
  gfxBox(target, dot.x, dot.y, 2.0f, 2.0f, dot.colour, GfxBoxStyle::Filled, true);
}

void drawStarfield(Starfield& field, GfxImage* target) {
  for (const StarDot& dot : starDots(field)) drawStarDot(target, dot);
}

void stepStarfieldOnce(Starfield& field) {
  lockAcquire(field.lock);
  const float dx = std::cos(field.angle) * field.speed;
  const float dy = std::sin(field.angle) * field.speed;
  const float width = static_cast<float>(field.fieldWidth);
  const float height = static_cast<float>(field.fieldHeight);
  for (int32_t i = 0; i < field.dotCount; ++i) {
    StarDot& dot = field.dots[i];
    dot.x = dx + dot.x;
    dot.y = dy + dot.y;
    // Wrap once, strictly: an edge value stays where it is.
    if (dot.x > width) dot.x -= width;
    if (dot.x < 0.0f) dot.x += width;
    if (dot.y > height) dot.y -= height;
    if (dot.y < 0.0f) dot.y += height;
  }
  field.version = newVersion();
  lockRelease(field.lock);
}

void stepStarfield(void* argument) {
  Starfield& field = *static_cast<Starfield*>(argument);
  std::unique_lock<std::mutex> hold(field.stepMutex);
  for (;;) {
    hold.unlock();
    // A player who asked for less motion sees the dots stay where they are.
    if (!gfxReducedMotion()) stepStarfieldOnce(field);
    hold.lock();
    if (field.wake.wait_for(hold, std::chrono::milliseconds(field.stepMs), [&] { return field.stopRequested.load(); }))
      break;
  }
  // Last touch of the field, under its mutex: the owner goes on only once
  // it holds the mutex again, and may then free it.
  field.running = false;
  field.wake.notify_all();
}

void stopStarfield(Starfield& field) {
  {
    std::unique_lock<std::mutex> hold(field.stepMutex);
    field.stopRequested = true;
    field.wake.notify_all();
    field.wake.wait(hold, [&] { return !field.running.load(); });
  }
  delete[] field.dots;
  field.dots = nullptr;
  field.dotCount = 0;
  lockDestroy(field.lock);
  field.lock = nullptr;
}
