// The test clock and random sources, the per-thread runtimes of the pay
// report's simulations, and the trace sinks.
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/mt19937.h"
#include "platform/sources.h"
#include "platform/testing/test_hooks.h"

namespace {

// ---- Clock ------------------------------------------------------------------

// NaN: no fixed reading, the system clock runs.
std::atomic<double> fixedClock{std::nan("")};

// A thread's own clock and generator, while it has them.
struct ThreadRuntime {
  // Stands still until testSetThreadClock moves it.
  double clock = 0.0;
  Mt19937 mt;
};
thread_local std::unique_ptr<ThreadRuntime> threadRuntime;

// The thread's own clock comes first, then the fixed reading, then the system clock.
double testClock() {
  if (threadRuntime) return threadRuntime->clock;
  const double fixed = fixedClock.load();
  return std::isnan(fixed) ? systemClockSeconds() : fixed;
}

// ---- Random numbers ---------------------------------------------------------

std::mutex sourceMutex;
// Shared so that a draw can copy the pointer under the lock and call the source after it; a source
// replaced meanwhile lives until that call returns.
std::shared_ptr<std::function<double()>> installedSource;
// Lets testRandom skip the mutex while no source is installed.
std::atomic<bool> sourceInstalled{false};

double testRandom() {
  // An installed source wins on every thread.
  if (sourceInstalled.load()) {
    std::shared_ptr<std::function<double()>> source;
    {
      std::lock_guard<std::mutex> hold(sourceMutex);
      source = installedSource;
    }
    // Called outside the lock so a source may itself use the generator.
    if (source) return (*source)();
  }
  if (threadRuntime) return mtNext01(threadRuntime->mt);
  return sharedRandom01();
}

// Seeds the generator this thread would draw from; an installed source is not told of the seed.
void testSeed(uint32_t seed) {
  if (threadRuntime)
    mtSeed(threadRuntime->mt, seed);
  else
    seedSharedRandom(seed);
}

const RandomSource kTestRandom{testRandom, testSeed};

// ---- Trace ------------------------------------------------------------------

std::mutex sinkMutex;
std::function<void(const std::string&)> sharedSink;
std::atomic<bool> sharedSinkSet{false};

// The wrapper keeps two cases apart: no ThreadTrace sends lines on to the shared sink, while one
// with an empty sink swallows them.
struct ThreadTrace {
  std::function<void(const std::string&)> sink;
};
thread_local std::unique_ptr<ThreadTrace> threadTrace;

bool testTrace(const std::string& line) {
  if (threadTrace) {
    if (threadTrace->sink) threadTrace->sink(line);
    return true;
  }
  if (!sharedSinkSet.load()) return false;
  // Held during the call too, so lines from several threads reach the sink one at a time. The sink
  // must therefore not set the shared sink, nor trace on a thread without its own trace.
  std::lock_guard<std::mutex> hold(sinkMutex);
  if (!sharedSink) return false;
  sharedSink(line);
  return true;
}

}  // namespace

void testSetClock(double seconds) {
  // Stored before testClock is installed, so its first reading is already the fixed one.
  fixedClock.store(seconds);
  setClockSource(testClock);
}

// testClock stays installed and passes on the system clock; threads with a runtime keep their own.
void testClearClock() { fixedClock.store(std::nan("")); }

void testSetRandomSource(std::function<double()> source) {
  {
    std::lock_guard<std::mutex> hold(sourceMutex);
    if (source)
      installedSource = std::make_shared<std::function<double()>>(std::move(source));
    else
      installedSource.reset();
    // Set under the same lock as the pointer, so two callers cannot leave the flag and the source
    // at odds.
    sourceInstalled.store(installedSource != nullptr);
  }
  setRandomSource(&kTestRandom);
}

// Starts afresh on every call: the seed is always 0, so each runtime draws the same sequence until
// reseeded. The sources set here serve all threads, and those without a runtime fall through to
// the shared readings.
void testEnterThreadRuntime(double seconds) {
  threadRuntime = std::make_unique<ThreadRuntime>();
  threadRuntime->clock = seconds;
  mtSeed(threadRuntime->mt, 0);
  setClockSource(testClock);
  setRandomSource(&kTestRandom);
}

void testSetThreadClock(double seconds) {
  if (threadRuntime) threadRuntime->clock = seconds;
}

// The sources stay installed, as other threads may still be using their runtimes.
void testLeaveThreadRuntime() { threadRuntime.reset(); }

// An empty sink sends lines back to standard output, except on threads with their own trace.
void testSetTraceSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> hold(sinkMutex);
  sharedSink = std::move(sink);
  sharedSinkSet.store(static_cast<bool>(sharedSink));
  setTraceSink(testTrace);
}

void testEnterThreadTrace(std::function<void(const std::string&)> sink) {
  threadTrace = std::make_unique<ThreadTrace>(ThreadTrace{std::move(sink)});
  setTraceSink(testTrace);
}

void testLeaveThreadTrace() { threadTrace.reset(); }
