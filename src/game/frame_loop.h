// The frame loop and the two utilities it shares with the controls.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "presentation/starfield.h"

// Frame ticks a second: the reels move and the jackpot grows once a tick.
constexpr int32_t kFrameRate = 60;

struct FrameTimer {
  double nextDue = 0.0;
  double lastTick = 0.0;
  double lastSample = 0.0;
  double interval = 0.0;
  int32_t rate = 0;
  double elapsed = 0.0;
};

FrameTimer createFrameTimer(int32_t rate);
// True when a tick is granted; the next deadline counts from this reading.
bool isDue(FrameTimer& timer);
// True exactly once per press of the key; all callers share one latch table.
bool keyPressedOnce(int32_t scancode);
// Clears every key latch; for tests.
void resetKeyLatches();

// Draws one whole frame on the window surface, in the loop's order.
void composeFrame(GameState& state, Starfield& stars);

// The rest of a tick after drawing: reels, ambience, jackpot growth.
void advanceFrame(GameState& state);

// Opens the window, plays until Escape, tears everything down. Returns the
// process exit status: 0, or 1 when the window cannot be opened.
int runGame();
