// The game's own loop (hostInit, hostFrame, hostShutdown) with a measuring
// thread beside it: how long until the first frame is presented, frames per
// second, processor use while idle and while the reels spin (from
// /proc/self/stat, less the measuring thread's own; and thread by thread,
// from the scheduler's count), in a window larger than the frame what
// scaling only what changed cost the loop's thread, and peak resident
// memory.
// Input comes through the platform's test injection, as in the scripted game.
//
//   torvel-measure [IDLE_SECONDS [SPIN_SECONDS [WINDOW]]]
//     defaults 20, 40 and the frame's own size; WINDOW is WIDTHxHEIGHT, the
//     window resized as a window manager would, or "full" for full screen
//     (which needs a window manager). The game reads the player's settings,
//     so XDG_CONFIG_HOME chooses them.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "window_asked.h"
#include "app/frame_loop.h"
#include "game/key_bindings.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// User plus system time of this process, in seconds.
double processCpuSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A field of /proc/self/status in kB (VmHWM, VmRSS).
long statusKb(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  }
  return -1;
}

// The process's threads in groups, by the scheduler's own count: processor
// time and the times each was put on a processor (its wake-ups, mostly).
enum ThreadGroup { LoopThread, AudioThread, OtherThreads, MeasuringThread, ThreadGroupCount };
const char* const kThreadGroupNames[ThreadGroupCount] = {"loop", "audio", "others", "measuring"};

struct ThreadTimes {
  double seconds[ThreadGroupCount] = {};
  double runs[ThreadGroupCount] = {};
};

ThreadTimes readThreadTimes(pid_t measuring) {
  ThreadTimes times;
  std::error_code failed;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failed)) {
    const pid_t tid = std::atoi(task.path().filename().c_str());
    std::ifstream schedstat(task.path() / "schedstat");
    std::ifstream comm(task.path() / "comm");
    unsigned long long runNs = 0;
    unsigned long long waitNs = 0;
    unsigned long long runs = 0;
    std::string name;
    if (!(schedstat >> runNs >> waitNs >> runs)) continue;
    std::getline(comm, name);
    ThreadGroup group = OtherThreads;
    if (tid == getpid()) {
      group = LoopThread;
    } else if (tid == measuring) {
      group = MeasuringThread;
    } else if (name.rfind("SDLAudio", 0) == 0) {
      group = AudioThread;
    }
    times.seconds[group] += static_cast<double>(runNs) * 1e-9;
    times.runs[group] += static_cast<double>(runs);
  }
  return times;
}

ThreadTimes since(const ThreadTimes& before, const ThreadTimes& after) {
  ThreadTimes spent;
  for (int g = 0; g < ThreadGroupCount; ++g) {
    spent.seconds[g] = after.seconds[g] - before.seconds[g];
    spent.runs[g] = after.runs[g] - before.runs[g];
  }
  return spent;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void tap(int32_t scancode) {
  testSetKey(scancode, true);
  pause(40);
  testSetKey(scancode, false);
  pause(40);
}

struct Phase {
  double wall = 0.0;
  double cpu = 0.0;
  int64_t frames = 0;
  double scaledSeconds = 0.0;  // the scaled present's own, over scaledFrames
  int64_t scaledFrames = 0;
  int64_t scaledPixels = 0;
  ThreadTimes threads;
};

template <typename Body>
Phase measure(double seconds, Body body) {
  Phase phase;
  const Clock::time_point start = Clock::now();
  const double cpu = processCpuSeconds();
  const ThreadTimes threads = readThreadTimes(gettid());
  const int64_t frames = gfxPresentCount();
  testStartScaledPresentTiming();
  while (secondsSince(start) < seconds) body();
  phase.wall = secondsSince(start);
  phase.threads = since(threads, readThreadTimes(gettid()));
  // The measuring thread's key presses and naps are no part of the game, and
  // the floor has no such thread.
  phase.cpu = processCpuSeconds() - cpu - phase.threads.seconds[MeasuringThread];
  phase.frames = gfxPresentCount() - frames;
  testScaledPresentTiming(&phase.scaledSeconds, &phase.scaledFrames, &phase.scaledPixels);
  return phase;
}

void report(const char* name, const Phase& phase) {
  std::fprintf(stderr, "%s: %.1f s, %lld frames, %.2f frames/s, CPU %.1f %% of one core\n", name, phase.wall,
               static_cast<long long>(phase.frames), static_cast<double>(phase.frames) / phase.wall,
               100.0 * phase.cpu / phase.wall);
  std::fprintf(stderr, "%s threads, %% of one core (wake-ups a second):", name);
  for (int g = 0; g < ThreadGroupCount; ++g) {
    std::fprintf(stderr, "%s %s %.2f (%.0f)", g == 0 ? "" : ",", kThreadGroupNames[g],
                 100.0 * phase.threads.seconds[g] / phase.wall, phase.threads.runs[g] / phase.wall);
  }
  std::fprintf(stderr, "\n");
  if (phase.scaledFrames > 0) {
    const auto frames = static_cast<double>(phase.scaledFrames);
    std::fprintf(stderr, "%s scaled areas: %.1f us a frame over %lld frames, %.0f window pixels a frame\n", name,
                 1e6 * phase.scaledSeconds / frames, static_cast<long long>(phase.scaledFrames),
                 static_cast<double>(phase.scaledPixels) / frames);
  }
}

void run(Clock::time_point started, double idleSeconds, double spinSeconds) {
  while (gfxPresentCount() == 0) pause(1);
  std::fprintf(stderr, "first frame: %.3f s after main, at epoch %.3f\n", secondsSince(started),
               std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
  pause(1000);  // start-up settles

  const Phase idle = measure(idleSeconds, [] { pause(100); });
  // A coin, a bet and SPIN over and over; SPIN also stops armed reels.
  const Phase spinning = measure(spinSeconds, [] {
    tap(kInsertCoinKey);
    tap(kBetOneKey);
    tap(kSpinKey);
    pause(200);
  });
  report("idle", idle);
  report("spinning", spinning);
  Phase minute;
  minute.wall = idle.wall + spinning.wall;
  minute.cpu = idle.cpu + spinning.cpu;
  minute.frames = idle.frames + spinning.frames;
  for (int g = 0; g < ThreadGroupCount; ++g) {
    minute.threads.seconds[g] = idle.threads.seconds[g] + spinning.threads.seconds[g];
    minute.threads.runs[g] = idle.threads.runs[g] + spinning.threads.runs[g];
  }
  report("whole run", minute);
  std::fprintf(stderr, "peak resident memory: %ld kB (now %ld kB)\n", statusKb("VmHWM"), statusKb("VmRSS"));
  std::fprintf(stderr, "escape at epoch %.3f\n",
               std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
  testSetKey(kQuitKey, true);
}

// The window is changed on the loop's own thread, before the first frame.
void applyWindowAsked(const WindowAsked& asked) {
  if (asked.fullScreen) gfxToggleFullScreen();
  if (asked.width > 0) testResizeWindow(asked.width, asked.height);
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const double spinSeconds = argc > 2 ? std::atof(argv[2]) : 40.0;
  WindowAsked asked;
  if (argc > 3 && !readWindowAsked(argv[3], asked)) {
    std::fprintf(stderr, "torvel-measure: WINDOW is WIDTHxHEIGHT or full, not %s\n", argv[3]);
    return 2;
  }
  Host host;
  if (!hostInit(host)) return 1;
  applyWindowAsked(asked);
  std::thread meter(run, started, idleSeconds, spinSeconds);
  while (hostFrame(host)) {
  }
  int32_t shownWidth = 0;
  int32_t shownHeight = 0;
  testDisplayedPixels(&shownWidth, &shownHeight);
  std::fprintf(stderr, "window: %dx%d\n", shownWidth, shownHeight);
  std::fprintf(stderr, "scaled: %s\n", gfxWholeScaleSteps() ? "in whole steps" : "as large as fits");
  hostShutdown(host);
  meter.join();
  return 0;
}
