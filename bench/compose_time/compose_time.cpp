// Time to compose one frame of the real game, the same program on the desktop
// and in the browser, so the two can be compared: prints the mean over the
// frames after a warm-up. The scene is named by the first argument: "help"
// (the default: bet 3, the help card shown), "idle" (the machine alone, the
// jackpot counting) or "spinning" (a new spin whenever the reels rest); the
// second argument, if any, is the number of frames timed (default 600).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "app/frame_loop.h"
#include "game/reels.h"
#include "game/tick.h"
#include "platform/gfx.h"
#include "presentation/scene.h"

int main(int argc, char** argv) {
  constexpr int kWarmUp = 60;
  const int kFrames = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 600;
  const char* scene = argc > 1 ? argv[1] : "help";
  const bool help = std::strcmp(scene, "help") == 0;
  const bool spinning = std::strcmp(scene, "spinning") == 0;
  if (!help && !spinning && std::strcmp(scene, "idle") != 0) {
    std::fprintf(stderr, "usage: torvel-compose-time [help|idle|spinning [FRAMES]]\n");
    return 2;
  }
  // The game's own start-up, then its frames without the input half.
  Host host;
  if (!hostInit(host)) return 1;
  GameState& state = host.state;
  Starfield& stars = host.stars;
  // The scenes timed show the jackpot line, not the opening messages.
  state.tickerText.clear();
  state.betLines = 3;
  if (help) state.helpShownAt = clockSeconds() + 1.0e9;
  const auto frame = [&] {
    composeFrame(host.composer, state, stars);
    if (help) return;
    if (spinning && state.flagReelsIdle != 0) {
      state.bet = 3;
      startSpin(state);
    }
    advanceFrame(state);
  };
  for (int i = 0; i < kWarmUp; ++i) frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) frame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("compose: %d frames, %.1f us a frame\n", kFrames, seconds / kFrames * 1e6);
  std::fflush(stdout);
  hostShutdown(host);
  return 0;
}
