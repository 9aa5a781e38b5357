#include "par_sim.h"

#include <cmath>
#include <limits>
#include <memory>

#include "game/controls.h"
#include "game/frame_loop.h"
#include "game/game_state.h"
#include "game/payout.h"
#include "game/reels.h"
#include "platform/gfx.h"
#include "platform/test_hooks.h"

namespace {

// Button actions as the on-screen buttons request them.
constexpr int32_t kBetOneAction = 3;
constexpr int32_t kSpinAction = 5;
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

struct Session {
  GameState state;
  double clock = 0.0;
  int64_t ticks = 0;
};

// One frame tick as the frame loop runs it, without the drawing; the sound
// engine is never started, so the ambience upkeep does nothing.
void frameTick(Session& session) {
  session.clock += 1.0 / kTicksPerSecond;
  testSetClock(session.clock);
  advanceFrame(session.state);
  ++session.ticks;
}

void click(GameState& state, int32_t action) {
  state.pendingAction = action;
  handleControls(state);
}

SpinRecord playSpin(Session& session, int32_t bet, const PlayerModel& player, PlayerDice& dice) {
  GameState& state = session.state;
  const int64_t cycleStart = session.ticks;
  const int64_t gapTicks = std::llround(player.gapSeconds * kTicksPerSecond);
  for (int64_t i = 0; i < gapTicks; ++i) frameTick(session);

  state.coins = kBankroll;
  for (int32_t i = 0; i < bet; ++i) click(state, kBetOneAction);
  click(state, kSpinAction);

  SpinRecord record;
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
      click(state, kSpinAction);
      record.stoppedByPress[reel] = true;
      pressDue = -1;
    }
  }
  record.payout = state.lastWin;
  // The ticker is drained by drawing, which this run has none of.
  state.tickerText.clear();

  for (int32_t reel = 0; reel < kParReels; ++reel) {
    record.stops[reel] = state.reelPos[reel] / 85;
    if (reel < bet + 2) record.combination += stopLetter(state.reelPos[reel]);
  }
  record.payClass = payClassOf(record.combination);
  record.payoutAt1000 = record.payClass == kJackpotClass ? kJackpotStartValue : record.payout;
  record.cycleTicks = session.ticks - cycleStart;
  for (bool pressed : record.stoppedByPress) record.armed = record.armed || pressed;
  return record;
}

void tally(BetTally& tally, const SpinRecord& record) {
  const int64_t index = tally.spins++;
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
  const int64_t batch = index / tally.batchSize;
  if (batch < static_cast<int64_t>(tally.batchSumsAt1000.size())) tally.batchSumsAt1000[batch] += record.payoutAt1000;
}

}  // namespace

int32_t payClassOf(const std::string& combination) {
  char bestLetter = 0;
  int32_t bestRun = 0;
  for (size_t i = 0; i < combination.size();) {
    size_t j = i;
    while (j < combination.size() && combination[j] == combination[i]) ++j;
    const int32_t run = static_cast<int32_t>(j - i);
    if (run > bestRun && combination[i] >= 'A' && combination[i] <= 'J') {
      bestRun = run;
      bestLetter = combination[i];
    }
    i = j;
  }
  if (bestRun >= 3) return (bestLetter - 'A') * 3 + (bestRun - 3);
  if (combination.find('D') != std::string::npos) return kLoneDClass;
  return kNoWinClass;
}

std::string payClassName(int32_t payClass) {
  if (payClass == kLoneDClass) return "lone D";
  if (payClass == kNoWinClass) return "no win";
  if (payClass < 0 || payClass >= kRunClasses) return "?";
  std::string name = std::string(kRunWords[payClass % 3]) + " " + static_cast<char>('A' + payClass / 3);
  if (payClass == kJackpotClass) name += " (jackpot)";
  return name;
}

double clockStartForSeed(uint64_t seed) {
  // One to twenty-five hours of uptime, in whole milliseconds.
  return 3600.0 + static_cast<double>(splitMix(seed) % 86400000ull) / 1000.0;
}

BetTally runBet(const RunConfig& config, const SpinObserver& observer) {
  BetTally result;
  result.bet = config.bet;
  result.batchSize = config.spins >= kBatchCount ? config.spins / kBatchCount : 0;
  if (result.batchSize > 0) result.batchSumsAt1000.assign(kBatchCount, 0);
  else result.batchSize = 1;

  testSetTraceSink([](const std::string&) {});
  PlayerDice dice{std::mt19937_64(splitMix(config.seed ^ 0x5A17u))};
  auto session = std::make_unique<Session>();
  session->clock = clockStartForSeed(config.seed);
  testSetClock(session->clock);
  for (int32_t reel = 0; reel < kParReels; ++reel) session->state.reelPos[reel] = config.startPositions[reel];

  for (int64_t spin = 0; spin < config.spins; ++spin) {
    const SpinRecord record = playSpin(*session, config.bet, config.player, dice);
    tally(result, record);
    if (observer) observer(record);
  }
  testClearClock();
  testSetTraceSink({});
  return result;
}
