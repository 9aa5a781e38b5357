// The browser audio backend: a mixing thread fills a ring of 16-bit frames in
// shared memory, and the page's AudioWorklet plays from it. Browsers start
// sound only after a key press or click; until the worklet runs, the thread
// mixes at the output's pace into nothing, so sounds start, loop and end on
// time, unheard.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/backend.h"

namespace {

constexpr uint32_t kRingFrames = 16384;  // a power of two, over 0.3 s at 44.1 kHz

// Counters the worklet reads and writes with Atomics, in this order.
struct RingCounters {
  std::atomic<int32_t> written{0};
  std::atomic<int32_t> read{0};
  std::atomic<int32_t> playing{0};  // set by the worklet once it runs
};

struct Output {
  std::thread thread;
  std::atomic<bool> stop{false};
  bool open = false;
  BackendMixCallback mix = nullptr;
  int32_t sampleRate = 0;
  int32_t channels = 0;
  int32_t chunkFrames = 0;
  int32_t aheadFrames = 0;  // how far the mixer keeps ahead of the worklet
  int32_t refillBelow = 0;  // the worklet wakes the mixer under this many frames
  std::vector<int16_t> ring;
  std::vector<int16_t> scratch;
  RingCounters counters;
};

// Never destroyed: the engine closes the output from its own destructor at
// exit, which may run after this file's statics are gone.
Output& output = *new Output;

// Mixes frames into the ring at its write position, in chunks.
void fillRing(int32_t frames) {
  int32_t written = output.counters.written.load(std::memory_order_relaxed);
  while (frames > 0) {
    const uint32_t at = static_cast<uint32_t>(written) & (kRingFrames - 1);
    const int32_t run = std::min({frames, output.chunkFrames, static_cast<int32_t>(kRingFrames - at)});
    output.mix(output.ring.data() + at * output.channels, run);
    written += run;
    frames -= run;
    output.counters.written.store(written, std::memory_order_release);
  }
}

// The worklet wakes the thread as the ring runs low (refillBelow), so it
// sleeps between refills instead of looking every few milliseconds.
void mixLoop() {
  using Clock = std::chrono::steady_clock;
  constexpr double kLongestWaitMs = 100.0;
  const auto start = Clock::now();
  const double chunkMs = 1000.0 * output.chunkFrames / output.sampleRate;
  int64_t unheard = 0;  // frames mixed before the worklet ran
  while (!output.stop.load()) {
    if (output.counters.playing.load(std::memory_order_acquire)) {
      const int32_t read = output.counters.read.load();
      const int32_t queued = output.counters.written.load() - read;
      if (queued < output.refillBelow) fillRing(output.aheadFrames - queued);
      emscripten_futex_wait(&output.counters.read, read, kLongestWaitMs);
    } else {
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      int64_t due = static_cast<int64_t>(seconds * output.sampleRate) - unheard;
      while (due > 0) {
        const int32_t run = static_cast<int32_t>(std::min<int64_t>(due, output.chunkFrames));
        output.mix(output.scratch.data(), run);
        unheard += run;
        due -= run;
      }
      // A chunk at a time, at the output's pace, until the worklet starts.
      emscripten_futex_wait(&output.counters.playing, 0, chunkMs);
    }
  }
}

}  // namespace

bool backendOpenAudio(int32_t sampleRate, int32_t channels, int32_t framesPerBuffer, int32_t /*device*/,
                      BackendMixCallback mix, std::string& error) {
  if (output.open) backendCloseAudio();
  const int supported = MAIN_THREAD_EM_ASM_INT({
    return typeof torvelPage !== 'undefined' && typeof AudioWorkletNode !== 'undefined' ? 1 : 0;
  });
  if (!supported) {
    error = "this browser has no AudioWorklet";
    return false;
  }
  output.mix = mix;
  output.sampleRate = sampleRate;
  output.channels = channels;
  output.chunkFrames = std::min<int32_t>(framesPerBuffer, kRingFrames / 4);
  output.aheadFrames = 2 * output.chunkFrames;
  // Kept within a chunk and a half of full, about as full as looking every
  // 4 ms kept it (the output takes about 440 frames at a time).
  output.refillBelow = output.aheadFrames - output.chunkFrames / 2;
  output.ring.assign(static_cast<size_t>(kRingFrames) * channels, 0);
  output.scratch.assign(static_cast<size_t>(output.chunkFrames) * channels, 0);
  output.counters.written.store(0);
  output.counters.read.store(0);
  output.counters.playing.store(0);
  output.stop.store(false);
  output.thread = std::thread(mixLoop);
  output.open = true;
  MAIN_THREAD_EM_ASM(
      {
        torvelPage.openSound(
            {ring : $0, ringFrames : $1, channels : $2, rate : $3, counters : $4, refillBelow : $5, period : $6});
      },
      output.ring.data(), kRingFrames, channels, sampleRate, &output.counters, output.refillBelow, output.chunkFrames);
  return true;
}

void backendCloseAudio() {
  if (!output.open) return;
  output.stop.store(true);
  emscripten_futex_wake(&output.counters.read, 1);
  emscripten_futex_wake(&output.counters.playing, 1);
  // At exit this runs on the page's thread, which must not wait; the mixer
  // then sees the engine's voices cleared and ends with the page's workers.
  if (emscripten_is_main_browser_thread()) {
    output.thread.detach();
  } else {
    output.thread.join();
  }
  output.open = false;
  MAIN_THREAD_EM_ASM({ torvelPage.closeSound(); });
}
