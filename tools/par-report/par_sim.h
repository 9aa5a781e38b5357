// Plays the game's own spin rules on a GameState, tick by tick, the way the
// frame loop and the controls drive them, and tallies what every spin pays.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "par_stats.h"

constexpr int32_t kParReels = 5;
constexpr int32_t kStopIndices = 11;
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kJackpotStartValue = 1000;

// When the stop is armed the modelled player presses SPIN this long after the
// reel to be stopped begins waiting: reaction + an exponential with the given
// mean (0: none). Between spins the player waits gapSeconds after the reels
// rest before betting and spinning again.
struct PlayerModel {
  double reactionSeconds = 0.3;
  double jitterMeanSeconds = 0.2;
  double gapSeconds = 1.0;
};

struct RunConfig {
  int32_t bet = 3;
  int64_t spins = 1000;
  uint64_t seed = 1;
  PlayerModel player;
  // Where the reels rest before the first spin (the game starts at 0).
  std::array<int32_t, kParReels> startPositions{};
};

// Winning combination classes: a run of n (3 to 5) of a letter A to J, a D
// without a run, or nothing.
constexpr int32_t kRunClasses = 10 * 3;
constexpr int32_t kLoneDClass = kRunClasses;
constexpr int32_t kNoWinClass = kRunClasses + 1;
constexpr int32_t kClassCount = kRunClasses + 2;
constexpr int32_t kJackpotClass = ('D' - 'A') * 3 + 2;

// Class of a combination (3 to 5 letters; '@' is the code-64 letter).
int32_t payClassOf(const std::string& combination);
// "three A", "five D (jackpot)", "lone D", "no win".
std::string payClassName(int32_t payClass);

// What one finished spin did.
struct SpinRecord {
  std::array<int32_t, kParReels> stops{};
  std::array<bool, kParReels> stoppedByPress{};
  std::string combination;
  int32_t payout = 0;          // as the rules paid it, jackpot at its value then
  int32_t payoutAt1000 = 0;    // the jackpot counted at its start value
  int32_t payClass = kNoWinClass;
  int64_t cycleTicks = 0;      // ticks from the previous spin's rest to this one's
  bool armed = false;
};

struct ClassTally {
  int64_t count = 0;
  int64_t returnedAt1000 = 0;
  int64_t returnedActual = 0;
  int32_t minPayout = 0;
  int32_t maxPayout = 0;
};

constexpr int32_t kBatchCount = 100;

struct BetTally {
  int32_t bet = 0;
  int64_t spins = 0;
  int64_t hits = 0;
  int64_t winsAboveBet = 0;  // pays more than the coins bet
  int64_t returnedActual = 0;
  Moments payAt1000;    // per spin
  Moments payLongRun;   // per spin, plus the coins the jackpot grew by meanwhile
  int64_t ticks = 0;
  int64_t jackpotHits = 0;
  int64_t jackpotPaid = 0;
  int64_t armedSpins = 0;
  int64_t presses = 0;
  std::array<std::array<int64_t, kStopIndices>, kParReels> stops{};
  std::array<int64_t, kStopIndices> pressedStops{};
  std::array<ClassTally, kClassCount> classes{};
  int64_t batchSize = 0;
  std::vector<int64_t> batchSumsAt1000;
};

using SpinObserver = std::function<void(const SpinRecord&)>;

// Simulated clock start for a seed: a plausible uptime, so the game's clock
// reseeding sees ordinary readings.
double clockStartForSeed(uint64_t seed);

// Plays config.spins chained spins at one bet from a fresh GameState and
// tallies them. Drives the process-wide clock and silences trace lines while
// it runs; restores both afterwards. Uses whatever rnd01 source is in place.
BetTally runBet(const RunConfig& config, const SpinObserver& observer = {});
