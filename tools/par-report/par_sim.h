// Plays the game's own spin rules the way the frame loop and the controls
// drive them, in sessions of chained spins, and tallies what every spin pays.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/pay_table.h"
#include "game/symbols.h"
#include "par_stats.h"

constexpr int32_t kParReels = kReelCount;
constexpr int32_t kStopIndices = kStopCount;
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kJackpotStartValue = kJackpotStart;

// When the stop is armed the modelled player presses SPIN this long after the
// reel to be stopped begins waiting: reaction + an exponential with the given
// mean (0: none). Between spins the player waits gapSeconds after the reels
// rest before betting and spinning again.
struct PlayerModel {
  double reactionSeconds = 0.3;
  double jitterMeanSeconds = 0.2;
  double gapSeconds = 1.0;
};

// Which code plays the spins: the game's own routines tick by tick, or the
// closed-form engine that the tests check spin by spin against them.
enum class ParEngine { Reference, Fast };

// One session: a freshly started game played for a number of chained spins.
struct SessionConfig {
  int32_t bet = 3;
  int64_t spins = 1000;
  PlayerModel player;
  // Seed of the player's own randomness.
  uint64_t playerSeed = 1;
  // The simulated clock's reading before the first tick.
  double clockStart = 3600.0;
  // Where the reels rest before the first spin (the game starts at 0).
  std::array<int32_t, kParReels> startPositions{};
  // Where this session's spins sit in the whole run, for the batch sums.
  int64_t firstSpin = 0;
  int64_t batchSize = 0;  // 0: the run is too short for batch sums
  ParEngine engine = ParEngine::Fast;
};

// Winning combination classes: a run of n (3 to 5) of a paying letter (A to
// J, in letter order), the bet-back letter without a run, or nothing.
constexpr int32_t kPayingLetters = sizeof(kPrizes) / sizeof(kPrizes[0]);
constexpr int32_t kRunLengths = kReelCount - kShortestPayingRun + 1;
constexpr int32_t kRunClasses = kPayingLetters * kRunLengths;
constexpr int32_t kLoneDClass = kRunClasses;
constexpr int32_t kNoWinClass = kRunClasses + 1;
constexpr int32_t kClassCount = kRunClasses + 2;

// The letter five of which win the jackpot.
constexpr char jackpotLetter() {
  for (const LetterPrize& prize : kPrizes)
    if (prize.fixedByLength[kRunLengths - 1] == kJackpotPrize) return prize.letter;
  return 0;
}
constexpr int32_t runClassOf(char letter, int32_t length) {
  return (letter - 'A') * kRunLengths + (length - kShortestPayingRun);
}
constexpr int32_t kJackpotClass = runClassOf(jackpotLetter(), kReelCount);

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

// A session's tally and what the next session of the run needs from it: the
// jackpot carries over, since it never changes where the reels stop.
struct SessionResult {
  BetTally tally;
  // Per five-D spin, the coins the jackpot had grown by since 1000.
  std::vector<int64_t> jackpotGrowth;
  // The jackpot's growth left after the last tick.
  int64_t endGrowth = 0;
};

// The spins of one run (a bet with a player), split into sessions of
// spinsPerChunk; chunk c's clock and player seed come from seed and c.
struct RunConfig {
  int32_t bet = 3;
  int64_t spins = 1000;
  uint64_t seed = 1;
  PlayerModel player;
  int64_t spinsPerChunk = 131072;
  ParEngine engine = ParEngine::Fast;
};

using SpinObserver = std::function<void(const SpinRecord&)>;

// Simulated clock of chunk c of a run: a plausible uptime derived from the
// seed, then kChunkClockSpacing seconds further for every chunk before it.
constexpr double kChunkClockSpacing = 4194304.0;
double chunkClockStart(uint64_t seed, int64_t chunk);
// Seed of the player's randomness in chunk c.
uint64_t chunkPlayerSeed(uint64_t seed, int64_t chunk);
// Session c of a run, the first spin and batch placement included.
SessionConfig chunkSession(const RunConfig& run, int64_t chunk);
// Chunks a run is split into.
int64_t chunkCount(const RunConfig& run);

using TraceSink = std::function<void(const std::string&)>;
// Plays one session on the calling thread, with a clock, generator and trace
// output (to trace; dropped when empty) of that thread's own. A test's random
// source still wins, for the reference engine only.
SessionResult playSession(const SessionConfig& config, const SpinObserver& observer = {}, const TraceSink& trace = {});

// Adds a session's tally to the run's, sessions in order. carry is the
// jackpot's growth at the end of the sessions merged so far (0 at first); the
// session's first jackpot pays that much more.
void mergeSession(BetTally& run, int64_t& carry, const SessionResult& session);
// An empty tally for a run: its bet and batch layout.
BetTally emptyRunTally(const RunConfig& run);
