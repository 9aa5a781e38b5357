// Cost of paying a spin and of one reel tick.
#include <benchmark/benchmark.h>

#include <string>

#include "game/game_state.h"
#include "game/payout.h"
#include "game/reels.h"
#include "game/symbols.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

void silenceTrace() {
  testSetTraceSink([](const std::string&) {});
}

void setReels(GameState& state, const char* letters) {
  for (int32_t reel = 0; reel < kReelCount; ++reel) state.reelPos[reel] = restingPosition(letters[reel]);
}

// A mix of outcomes: fixed prize, multiplied run, lone D, nothing.
void BM_EvaluatePayout(benchmark::State& bench) {
  silenceTrace();
  const char* outcomes[] = {"BBBBA", "CEEEF", "EEDEE", "ABCEF", "AAAAA", "JJJJJ", "@@@AD", "GHIJA"};
  GameState state;
  state.bet = 3;
  size_t next = 0;
  for (auto _ : bench) {
    setReels(state, outcomes[next++ % 8]);
    benchmark::DoNotOptimize(evaluatePayout(state));
  }
  testSetTraceSink({});
}
BENCHMARK(BM_EvaluatePayout);

// The stop is armed and nobody presses SPIN: all five reels move every tick.
void BM_UpdateReelsArmedTick(benchmark::State& bench) {
  silenceTrace();
  GameState state;
  state.bet = 1;
  state.flagReelsIdle = 0;
  state.flagStopArmed = 1;
  for (float& speed : state.reelSpeed) speed = 31.7f;
  for (auto _ : bench) {
    updateReels(state);
    benchmark::DoNotOptimize(state.reelPos);
  }
  testSetTraceSink({});
}
BENCHMARK(BM_UpdateReelsArmedTick);

// Whole spins, one iteration per tick, a new spin started whenever one ends.
void BM_UpdateReelsFullSpinTick(benchmark::State& bench) {
  silenceTrace();
  GameState state;
  for (auto _ : bench) {
    if (state.flagReelsIdle) {
      state.bet = 1;
      state.tickerText.clear();
      startSpin(state);
    }
    // An armed stop is answered at once, so no spin waits for the player.
    if (state.flagStopArmed) state.flagSpinClicked = 1;
    updateReels(state);
    benchmark::DoNotOptimize(state.reelPos);
  }
  testSetTraceSink({});
}
BENCHMARK(BM_UpdateReelsFullSpinTick);

}  // namespace
