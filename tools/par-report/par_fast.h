// The closed-form engine's parts: what the game's startSpin, updateReels and
// evaluatePayout do over many ticks, computed in a few steps. Each part is
// checked against the game's routines by the tests; where the arithmetic
// gives no closed form the parts run those routines themselves.
#pragma once

#include <array>
#include <cstdint>

#include "par_sim.h"

// The seed reseedRandom takes from a clock reading: high XOR low 32 bits.
uint32_t clockSeed(double seconds);
// The five start speeds startSpin draws once the generator is seeded with
// seed: only the generator words those five draws need are computed.
std::array<float, kParReels> startSpeeds(uint32_t seed);

// How a speed's fraction rounds the reel move, in every binade of a position
// minus a speed: below a half (the reel moves the whole part), above (one
// more), exactly a half (to the even position), none (whole speeds), or too
// close to a half for one rule (Mixed: the float difference rounds there
// differently for large and small positions).
enum class SpeedClass { Whole, Low, Half, High, Mixed };
SpeedClass speedClassOf(float speed);

// Position of a reel moving at a constant speed, after ticks ticks.
int32_t coastReel(int32_t position, float speed, int64_t ticks);

struct ReelStop {
  int32_t position = 0;
  int64_t ticks = 0;  // from the first slowing tick to the rest tick, inclusive
};
// A reel left to slow down by itself from position: where it comes to rest.
ReelStop slowReel(int32_t position, float speed);

// The same two by the game's updateReels, tick by tick, on a scratch game.
int32_t coastReelByRules(int32_t position, float speed, int64_t ticks);
ReelStop slowReelByRules(int32_t position, float speed);

// What evaluatePayout pays resting reels at a bet (1 to 3); -1 for the
// jackpot. Read from a table filled by evaluatePayout itself.
int32_t tablePayout(int32_t bet, const std::array<int32_t, kParReels>& positions);
