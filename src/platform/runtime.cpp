#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "platform/gfx.h"
#include "platform/mt19937.h"
#include "platform/platform_input.h"
#include "platform/sources.h"

// ---- Clock ------------------------------------------------------------------

namespace {

double secondsOf(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

#ifdef __EMSCRIPTEN__
// A page's monotonic clock starts at 0 when the page loads. Moved to the
// epoch, a stored time of 0 is long past, as it is after a system start.
double clockStart() {
  static const double start = secondsOf(CLOCK_REALTIME) - secondsOf(CLOCK_MONOTONIC);
  return start;
}
#else
double clockStart() { return 0.0; }
#endif

std::atomic<ClockSource> clockSource{systemClockSeconds};

}  // namespace

double systemClockSeconds() { return clockStart() + secondsOf(CLOCK_MONOTONIC); }

void setClockSource(ClockSource source) { clockSource.store(source ? source : systemClockSeconds); }

double clockSeconds() { return clockSource.load(std::memory_order_relaxed)(); }

// ---- Sleep ------------------------------------------------------------------

namespace {

constexpr int32_t kInterruptibleMs = 100;
constexpr int32_t kSliceMs = 2;

}  // namespace

// A long wait ends early while a key press is pending: a key is held, or one
// went down less than a second ago (so teardown right after Escape is quick).
void sleepMs(int32_t milliseconds) {
  inputPump();
  if (milliseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  if (milliseconds < kInterruptibleMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  // Even a wait cut short lasts one slice, so a caller that waits in a loop
  // (the starfield's stop, right after Escape) does not spin.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        end - now, std::chrono::milliseconds(kSliceMs)));
    inputPump();
    if (inputKeyPressPending()) return;
  }
}

// ---- Random numbers -----------------------------------------------------------

void mtSeed(Mt19937& mt, uint32_t seed) {
  mt.word[0] = seed;
  for (int i = 1; i < Mt19937::kWords; ++i) mt.word[i] = mt.word[i - 1] * 1664525u + 1013904223u;
  mt.next = Mt19937::kWords;
}

namespace {

void mtTwist(Mt19937& mt) {
  constexpr int n = Mt19937::kWords;
  constexpr int m = 397;
  for (int i = 0; i < n; ++i) {
    uint32_t y = (mt.word[i] & 0x80000000u) | (mt.word[(i + 1) % n] & 0x7FFFFFFFu);
    uint32_t v = mt.word[(i + m) % n] ^ (y >> 1);
    if (y & 1u) v ^= 0x9908B0DFu;
    mt.word[i] = v;
  }
  mt.next = 0;
}

struct SharedGenerator {
  std::mutex mutex;
  Mt19937 mt;
  SharedGenerator() { mtSeed(mt, 0); }
};

SharedGenerator& sharedGenerator() {
  static SharedGenerator generator;
  return generator;
}

std::atomic<const RandomSource*> randomSource{nullptr};

}  // namespace

uint32_t mtNext(Mt19937& mt) {
  if (mt.next >= Mt19937::kWords) mtTwist(mt);
  uint32_t y = mt.word[mt.next++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double mtNext01(Mt19937& mt) { return static_cast<double>(mtNext(mt)) / 4294967296.0; }

double sharedRandom01() {
  SharedGenerator& generator = sharedGenerator();
  std::lock_guard<std::mutex> hold(generator.mutex);
  return mtNext01(generator.mt);
}

void seedSharedRandom(uint32_t seed) {
  SharedGenerator& generator = sharedGenerator();
  std::lock_guard<std::mutex> hold(generator.mutex);
  mtSeed(generator.mt, seed);
}

void setRandomSource(const RandomSource* source) { randomSource.store(source); }

double rnd01() {
  const RandomSource* source = randomSource.load(std::memory_order_relaxed);
  return source ? source->next() : sharedRandom01();
}

void reseedRandomWith(uint32_t seed) {
  const RandomSource* source = randomSource.load(std::memory_order_relaxed);
  if (source)
    source->seed(seed);
  else
    seedSharedRandom(seed);
}

void reseedRandom() {
  double now = clockSeconds();
  uint64_t bits = 0;
  std::memcpy(&bits, &now, sizeof bits);
  reseedRandomWith(static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits));
}

// ---- Paths, locks, threads ------------------------------------------------------

std::string platformPath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

struct PlatformLock {
  std::mutex mutex;
};

PlatformLock* lockCreate() { return new (std::nothrow) PlatformLock; }

void lockAcquire(PlatformLock* lock) {
  if (lock) lock->mutex.lock();
}

void lockRelease(PlatformLock* lock) {
  if (lock) lock->mutex.unlock();
}

void lockDestroy(PlatformLock* lock) { delete lock; }

int threadStart(void (*routine)(void*), void* argument) {
  if (!routine) return 0;
  try {
    std::thread(routine, argument).detach();
    return 1;
  } catch (...) {
    return 0;
  }
}
