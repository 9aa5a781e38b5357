#include "par_sim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "game/controls.h"
#include "game/tick.h"
#include "game/game_state.h"
#include "game/pay_table.h"
#include "game/payout.h"
#include "game/reels.h"
#include "par_fast.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

constexpr int32_t kBankroll = 1000000;

const char* const kRunWords[] = {"three", "four", "five"};

uint64_t splitMix(uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// The player's own randomness, apart from the game's generator; portable.
struct PlayerDice {
  std::mt19937_64 engine;
  double uniform() { return static_cast<double>(engine() >> 11) * (1.0 / 9007199254740992.0); }
};

int64_t pressDelayTicks(const PlayerModel& player, PlayerDice& dice) {
  double delay = player.reactionSeconds;
  if (player.jitterMeanSeconds > 0.0) delay += -player.jitterMeanSeconds * std::log(1.0 - dice.uniform());
  // The press lands in the loop passes after this many more ticks.
  return static_cast<int64_t>(std::floor(delay * kTicksPerSecond + 1e-9));
}

// A session's chained state: the game (reference) or the reels alone (fast),
// the ticks since its start and the simulated clock.
struct Session {
  GameState state;
  double clockStart = 0.0;
  int64_t ticks = 0;
  std::array<int32_t, kParReels> positions{};
  // The jackpot before tick T is 1000 + (T - 1 - jackpotBase).
  int64_t jackpotBase = 0;
};

double clockAt(const Session& session) {
  return session.clockStart + static_cast<double>(session.ticks) / kTicksPerSecond;
}

// One frame tick as the frame loop runs it, without the drawing; the sound
// engine is never started, so the ambience upkeep does nothing.
void frameTick(Session& session) {
  ++session.ticks;
  testSetThreadClock(clockAt(session));
  advanceFrame(session.state);
}

void click(GameState& state, int32_t action) {
  state.pendingAction = action;
  handleControls(state);
}

int64_t gapTicksOf(const PlayerModel& player) { return std::llround(player.gapSeconds * kTicksPerSecond); }

// What a spin ended with; the rest of the record follows from it.
struct SpinEnd {
  std::array<int32_t, kParReels> positions{};
  std::array<bool, kParReels> pressed{};
  int32_t payout = 0;
};

SpinEnd playReferenceSpin(Session& session, int32_t bet, const PlayerModel& player, PlayerDice& dice) {
  GameState& state = session.state;
  const int64_t gapTicks = gapTicksOf(player);
  for (int64_t i = 0; i < gapTicks; ++i) frameTick(session);

  state.coins = kBankroll;
  for (int32_t i = 0; i < bet; ++i) click(state, kActionBetOne);
  click(state, kActionSpin);

  SpinEnd end;
  // The player starts counting when the reel to be stopped begins waiting,
  // which is the tick the reel before it came to rest.
  int64_t pressDue = -1;
  while (state.flagReelsIdle == 0) {
    frameTick(session);
    if (state.flagReelsIdle != 0) break;
    const int32_t reel = state.currentReel;
    const bool waitingForPress = reel < kParReels && state.flagStopArmed == 1 && state.flagSpinClicked == 0 &&
                                 state.reelSpeed[reel] > 0.0f;
    if (!waitingForPress) continue;
    if (pressDue < 0) pressDue = session.ticks + pressDelayTicks(player, dice);
    if (session.ticks >= pressDue) {
      click(state, kActionSpin);
      end.pressed[reel] = true;
      pressDue = -1;
    }
  }
  end.payout = state.lastWin;
  // The ticker is drained by drawing, which this run has none of.
  state.tickerText.clear();
  for (int32_t reel = 0; reel < kParReels; ++reel) end.positions[reel] = state.reelPos[reel];
  return end;
}

// The same spin in closed form: each reel coasts at its start speed until it
// is the one being stopped, then slows by itself or waits for the press.
SpinEnd playFastSpin(Session& session, int32_t bet, const PlayerModel& player, PlayerDice& dice) {
  session.ticks += gapTicksOf(player);
  const std::array<float, kParReels> speeds = startSpeeds(clockSeed(clockAt(session)));
  SpinEnd end;
  int64_t ticks = 0;  // since the SPIN press; reel k becomes current at this tick
  bool armed = false;
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    const float speed = speeds[reel];
    int32_t& position = end.positions[reel];
    if (!armed) {
      const ReelStop stop = slowReel(coastReel(session.positions[reel], speed, ticks), speed);
      position = stop.position;
      ticks += stop.ticks;
    } else {
      // Pressed on tick ticks + delay; moved once more at full speed, then
      // stopped dead, then settled up to the next symbol boundary.
      const int64_t delay = pressDelayTicks(player, dice);
      const int32_t stopped = coastReel(session.positions[reel], speed, ticks + delay + 1);
      const int32_t settle = (kSymbolHeight - stopped % kSymbolHeight) % kSymbolHeight;
      position = stopped + settle;
      ticks += delay + 2 + settle;
      end.pressed[reel] = true;
    }
    if (position / kSymbolHeight == kArmingStopIndex) armed = true;
  }
  ++ticks;  // the paying tick
  const int64_t payingTick = session.ticks + ticks;
  end.payout = tablePayout(bet, end.positions);
  if (end.payout < 0) {
    end.payout = static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(),
                                                        kJackpotStartValue + payingTick - 1 - session.jackpotBase));
    // Reset to 1000 in the paying tick, which then adds its 1.
    session.jackpotBase = payingTick - 1;
  }
  session.ticks = payingTick;
  session.positions = end.positions;
  return end;
}

SpinRecord recordOf(const SpinEnd& end, int32_t bet, int64_t cycleTicks) {
  SpinRecord record;
  record.payout = end.payout;
  record.stoppedByPress = end.pressed;
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    record.stops[reel] = end.positions[reel] / kSymbolHeight;
    if (reel < countedReels(bet)) record.combination += stopLetter(end.positions[reel]);
  }
  record.payClass = payClassOf(record.combination);
  record.payoutAt1000 = record.payClass == kJackpotClass ? kJackpotStartValue : record.payout;
  record.cycleTicks = cycleTicks;
  for (bool pressed : record.stoppedByPress) record.armed = record.armed || pressed;
  return record;
}

// Adds a spin; runIndex is its place in the whole run, for the batch sums.
void addSpin(BetTally& tally, const SpinRecord& record, int64_t runIndex) {
  ++tally.spins;
  if (record.payout > 0) ++tally.hits;
  if (record.payout > tally.bet) ++tally.winsAboveBet;
  tally.returnedActual += record.payout;
  addSample(tally.payAt1000, record.payoutAt1000);
  addSample(tally.payLongRun, record.payoutAt1000 + record.cycleTicks);
  tally.ticks += record.cycleTicks;
  if (record.payClass == kJackpotClass) {
    ++tally.jackpotHits;
    tally.jackpotPaid += record.payout;
  }
  if (record.armed) ++tally.armedSpins;
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    const int32_t stop = record.stops[reel];
    if (stop < 0 || stop >= kStopIndices) continue;  // cannot happen at rest
    ++tally.stops[reel][stop];
    if (record.stoppedByPress[reel]) {
      ++tally.pressedStops[stop];
      ++tally.presses;
    }
  }
  ClassTally& cls = tally.classes[record.payClass];
  if (cls.count == 0 || record.payout < cls.minPayout) cls.minPayout = record.payout;
  if (cls.count == 0 || record.payout > cls.maxPayout) cls.maxPayout = record.payout;
  ++cls.count;
  cls.returnedAt1000 += record.payoutAt1000;
  cls.returnedActual += record.payout;
  const int64_t batch = runIndex / tally.batchSize;
  if (batch < static_cast<int64_t>(tally.batchSumsAt1000.size())) tally.batchSumsAt1000[batch] += record.payoutAt1000;
}

}  // namespace

int32_t payClassOf(const std::string& combination) {
  const LetterRun run = longestPayingRun(combination);
  if (run.length >= kShortestPayingRun) return runClassOf(run.letter, run.length);
  if (combination.find(kAnyOneLetter) != std::string::npos) return kLoneDClass;
  return kNoWinClass;
}

std::string payClassName(int32_t payClass) {
  if (payClass == kLoneDClass) return "lone D";
  if (payClass == kNoWinClass) return "no win";
  if (payClass < 0 || payClass >= kRunClasses) return "?";
  std::string name = std::string(kRunWords[payClass % kRunLengths]) + " " +
                     static_cast<char>('A' + payClass / kRunLengths);
  if (payClass == kJackpotClass) name += " (jackpot)";
  return name;
}

double chunkClockStart(uint64_t seed, int64_t chunk) {
  // One to twenty-five hours of uptime, in whole milliseconds.
  return 3600.0 + static_cast<double>(splitMix(seed) % 86400000ull) / 1000.0 +
         static_cast<double>(chunk) * kChunkClockSpacing;
}

uint64_t chunkPlayerSeed(uint64_t seed, int64_t chunk) { return splitMix(seed + static_cast<uint64_t>(chunk)); }

int64_t chunkCount(const RunConfig& run) {
  return run.spins <= 0 ? 0 : (run.spins + run.spinsPerChunk - 1) / run.spinsPerChunk;
}

SessionConfig chunkSession(const RunConfig& run, int64_t chunk) {
  SessionConfig session;
  session.bet = run.bet;
  session.firstSpin = chunk * run.spinsPerChunk;
  session.spins = std::min(run.spinsPerChunk, run.spins - session.firstSpin);
  session.player = run.player;
  session.playerSeed = chunkPlayerSeed(run.seed, chunk);
  session.clockStart = chunkClockStart(run.seed, chunk);
  session.batchSize = emptyRunTally(run).batchSize;
  if (run.spins < kBatchCount) session.batchSize = 0;
  session.engine = run.engine;
  return session;
}

BetTally emptyRunTally(const RunConfig& run) {
  BetTally tally;
  tally.bet = run.bet;
  tally.batchSize = run.spins >= kBatchCount ? run.spins / kBatchCount : 0;
  if (tally.batchSize > 0) tally.batchSumsAt1000.assign(kBatchCount, 0);
  else tally.batchSize = 1;
  return tally;
}

SessionResult playSession(const SessionConfig& config, const SpinObserver& observer, const TraceSink& trace) {
  SessionResult result;
  BetTally& tally = result.tally;
  tally.bet = config.bet;
  tally.batchSize = config.batchSize > 0 ? config.batchSize : 1;
  if (config.batchSize > 0) tally.batchSumsAt1000.assign(kBatchCount, 0);

  auto session = std::make_unique<Session>();
  session->clockStart = config.clockStart;
  session->positions = config.startPositions;
  for (int32_t reel = 0; reel < kParReels; ++reel) session->state.reelPos[reel] = config.startPositions[reel];
  testEnterThreadRuntime(clockAt(*session));
  testEnterThreadTrace(trace);
  PlayerDice dice{std::mt19937_64(config.playerSeed)};
  const bool fast = config.engine == ParEngine::Fast;
  for (int64_t spin = 0; spin < config.spins; ++spin) {
    const int64_t cycleStart = session->ticks;
    const SpinEnd end = fast ? playFastSpin(*session, config.bet, config.player, dice)
                             : playReferenceSpin(*session, config.bet, config.player, dice);
    const SpinRecord record = recordOf(end, config.bet, session->ticks - cycleStart);
    addSpin(tally, record, config.firstSpin + spin);
    if (record.payClass == kJackpotClass) result.jackpotGrowth.push_back(record.payout - kJackpotStartValue);
    if (observer) observer(record);
  }
  result.endGrowth = fast ? session->ticks - session->jackpotBase : session->state.jackpot - kJackpotStartValue;
  testLeaveThreadTrace();
  testLeaveThreadRuntime();
  return result;
}

namespace {

void addMoments(Moments& into, const Moments& add) {
  into.count += add.count;
  into.sum += add.sum;
  into.sumSquares += add.sumSquares;
}

}  // namespace

void mergeSession(BetTally& run, int64_t& carry, const SessionResult& session) {
  const BetTally& part = session.tally;
  // The first jackpot of the session pays what the run's jackpot had grown
  // by before it, too.
  std::vector<int32_t> jackpots;
  for (size_t i = 0; i < session.jackpotGrowth.size(); ++i) {
    const int64_t growth = session.jackpotGrowth[i] + (i == 0 ? carry : 0);
    jackpots.push_back(static_cast<int32_t>(
        std::min<int64_t>(std::numeric_limits<int32_t>::max(), kJackpotStartValue + growth)));
  }
  const int64_t extra = jackpots.empty() ? 0 : jackpots.front() - (kJackpotStartValue + session.jackpotGrowth.front());
  carry = jackpots.empty() ? carry + session.endGrowth : session.endGrowth;

  run.spins += part.spins;
  run.hits += part.hits;
  run.winsAboveBet += part.winsAboveBet;
  run.returnedActual += part.returnedActual + extra;
  addMoments(run.payAt1000, part.payAt1000);
  addMoments(run.payLongRun, part.payLongRun);
  run.ticks += part.ticks;
  run.jackpotHits += part.jackpotHits;
  run.jackpotPaid += part.jackpotPaid + extra;
  run.armedSpins += part.armedSpins;
  run.presses += part.presses;
  for (int32_t reel = 0; reel < kParReels; ++reel)
    for (int32_t stop = 0; stop < kStopIndices; ++stop) run.stops[reel][stop] += part.stops[reel][stop];
  for (int32_t stop = 0; stop < kStopIndices; ++stop) run.pressedStops[stop] += part.pressedStops[stop];
  for (int32_t cls = 0; cls < kClassCount; ++cls) {
    ClassTally& into = run.classes[cls];
    const ClassTally& add = part.classes[cls];
    if (add.count == 0) continue;
    int32_t low = add.minPayout;
    int32_t high = add.maxPayout;
    if (cls == kJackpotClass && !jackpots.empty()) {
      low = *std::min_element(jackpots.begin(), jackpots.end());
      high = *std::max_element(jackpots.begin(), jackpots.end());
    }
    if (into.count == 0 || low < into.minPayout) into.minPayout = low;
    if (into.count == 0 || high > into.maxPayout) into.maxPayout = high;
    into.count += add.count;
    into.returnedAt1000 += add.returnedAt1000;
    into.returnedActual += add.returnedActual + (cls == kJackpotClass ? extra : 0);
  }
  for (size_t batch = 0; batch < run.batchSumsAt1000.size() && batch < part.batchSumsAt1000.size(); ++batch)
    run.batchSumsAt1000[batch] += part.batchSumsAt1000[batch];
}
