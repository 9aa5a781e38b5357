// Time to compose one frame of the real game (its data, bet 3, the help card
// shown), the same program on the desktop and in the browser, so the two can
// be compared: prints the mean over the frames after a warm-up.
#include <chrono>
#include <cstdio>

#include "game/frame_loop.h"
#include "game/game_state.h"
#include "platform/gfx.h"
#include "presentation/starfield.h"

int main() {
  constexpr int kWarmUp = 60;
  constexpr int kFrames = 600;
  if (!gfxOpenWindow(800, 600, 32, 1, false, true, 0)) return 1;
  GameState state;
  constructGameState(state);
  Starfield stars;
  createStarfield(stars, 200, 800, 600);
  setDrift(stars, 1.2f, 10.0f);
  state.betLines = 3;
  state.helpShownAt = clockSeconds() + 1.0e9;
  for (int i = 0; i < kWarmUp; ++i) composeFrame(state, stars);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) composeFrame(state, stars);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("compose: %d frames, %.1f us a frame\n", kFrames, seconds / kFrames * 1e6);
  std::fflush(stdout);
  stopStarfield(stars);
  releaseGameState(state);
  return 0;
}
