#include "par_fast.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "game/game_state.h"
#include "game/pay_table.h"
#include "game/payout.h"
#include "game/reels.h"

namespace {

// The generator's seeding recurrence, and the draws of its first twist.
constexpr uint32_t kSeedFactor = 1664525u;
constexpr uint32_t kSeedIncrement = 1013904223u;
constexpr int32_t kTwistOffset = 397;

struct Affine {
  uint32_t factor = 1;
  uint32_t increment = 0;
};

// Word kTwistOffset of the seeded state as an affine map of word 0.
Affine seedJump() {
  Affine jump;
  for (int32_t i = 0; i < kTwistOffset; ++i) {
    jump.factor *= kSeedFactor;
    jump.increment = jump.increment * kSeedFactor + kSeedIncrement;
  }
  return jump;
}

uint32_t temper(uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// A scratch game with reel 0 the one being stopped and the others at rest.
std::unique_ptr<GameState> scratchGame(int32_t position, float speed, bool armed) {
  auto state = std::make_unique<GameState>();
  state->flagReelsIdle = 0;
  state->flagStopArmed = armed ? 1 : 0;
  state->reelPos[0] = position;
  state->reelSpeed[0] = speed;
  return state;
}

// Slowing from every start position, per whole part and class of a speed.
constexpr int32_t kLowestWhole = 30;
constexpr int32_t kWholes = 5;  // 30 to 34: startSpin draws 30 up to 34 itself
constexpr int32_t kPureClasses = 4;
// Every position a reel can start slowing from, the strip's end included.
constexpr int32_t kPositions = kStripHeight + 1;
constexpr float kClassFractions[kPureClasses] = {0.0f, 0.25f, 0.5f, 0.75f};

int32_t classIndex(SpeedClass speedClass) {
  switch (speedClass) {
    case SpeedClass::Whole: return 0;
    case SpeedClass::Low: return 1;
    case SpeedClass::Half: return 2;
    case SpeedClass::High: return 3;
    case SpeedClass::Mixed: break;
  }
  return -1;
}

struct SlowTable {
  std::vector<ReelStop> stops;
  SlowTable() : stops(static_cast<size_t>(kWholes * kPureClasses * kPositions)) {
    for (int32_t whole = 0; whole < kWholes; ++whole)
      for (int32_t cls = 0; cls < kPureClasses; ++cls)
        for (int32_t position = 0; position < kPositions; ++position)
          stops[index(whole, cls, position)] =
              slowReelByRules(position, static_cast<float>(kLowestWhole + whole) + kClassFractions[cls]);
  }
  static size_t index(int32_t whole, int32_t cls, int32_t position) {
    return (static_cast<size_t>(whole) * kPureClasses + static_cast<size_t>(cls)) * kPositions +
           static_cast<size_t>(position);
  }
};

const SlowTable& slowTable() {
  static const SlowTable table;
  return table;
}

// Table entries per bet: every combination of stops on the counted reels.
struct PayoutTable {
  std::array<std::vector<int32_t>, kMaxBet> byBet;
  PayoutTable() {
    for (int32_t bet = 1; bet <= kMaxBet; ++bet) {
      size_t entries = 1;
      for (int32_t reel = 0; reel < countedReels(bet); ++reel) entries *= kStopIndices;
      std::vector<int32_t>& table = byBet[static_cast<size_t>(bet - 1)];
      table.resize(entries);
      for (size_t entry = 0; entry < entries; ++entry) {
        std::array<int32_t, kParReels> positions{};
        size_t rest = entry;
        for (int32_t reel = 0; reel < countedReels(bet); ++reel) {
          positions[static_cast<size_t>(reel)] = static_cast<int32_t>(rest % kStopIndices) * kSymbolHeight;
          rest /= kStopIndices;
        }
        table[entry] = payoutByRules(bet, positions);
      }
    }
  }
  // A jackpot no prize equals, to tell the jackpot from fixed amounts.
  static constexpr int32_t kMarker = 123456789;
  static int32_t payoutByRules(int32_t bet, const std::array<int32_t, kParReels>& positions) {
    GameState state;
    state.bet = bet;
    state.jackpot = kMarker;
    for (int32_t reel = 0; reel < kParReels; ++reel) state.reelPos[reel] = positions[static_cast<size_t>(reel)];
    const int32_t paid = evaluatePayout(state);
    return paid == kMarker && state.jackpot != kMarker ? -1 : paid;
  }
};

const PayoutTable& payoutTable() {
  static const PayoutTable table;
  return table;
}

// Constant moves of step pixels: down to the last position at or above 0,
// then one tick to the top rest position, from which the cycle repeats.
int32_t coastSteps(int32_t position, int32_t step, int64_t ticks) {
  const int64_t beforeWrap = position / step;
  if (ticks <= beforeWrap) return position - static_cast<int32_t>(ticks * step);
  ticks -= beforeWrap + 1;
  const int64_t cycle = kTopRestPosition / step + 1;
  return kTopRestPosition - static_cast<int32_t>((ticks % cycle) * step);
}

}  // namespace

uint32_t clockSeed(double seconds) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seconds, sizeof bits);
  return static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits);
}

std::array<float, kParReels> startSpeeds(uint32_t seed) {
  static const Affine jump = seedJump();
  // Draw i of the first twist reads seeded words i, i + 1 and i + 397.
  uint32_t low[kParReels + 1];
  uint32_t high[kParReels];
  low[0] = seed;
  for (int32_t i = 1; i <= kParReels; ++i) low[i] = low[i - 1] * kSeedFactor + kSeedIncrement;
  high[0] = seed * jump.factor + jump.increment;
  for (int32_t i = 1; i < kParReels; ++i) high[i] = high[i - 1] * kSeedFactor + kSeedIncrement;
  std::array<float, kParReels> speeds{};
  for (int32_t i = 0; i < kParReels; ++i) {
    const uint32_t y = (low[i] & 0x80000000u) | (low[i + 1] & 0x7FFFFFFFu);
    uint32_t word = high[i] ^ (y >> 1);
    if (y & 1u) word ^= 0x9908B0DFu;
    const double draw = static_cast<double>(temper(word)) / 4294967296.0;
    speeds[static_cast<size_t>(i)] = static_cast<float>(draw * 4.0 + 30.0);
  }
  return speeds;
}

SpeedClass speedClassOf(float speed) {
  // A position minus a speed stays below 1024 in size, where a float is
  // rounded by at most 2^-15: fractions farther than that from a half keep
  // their side of it in every binade.
  constexpr float kBand = 1.0f / 32768.0f;
  const float fraction = speed - std::floor(speed);
  if (fraction == 0.0f) return SpeedClass::Whole;
  if (fraction == 0.5f) return SpeedClass::Half;
  if (fraction < 0.5f - kBand) return SpeedClass::Low;
  if (fraction > 0.5f + kBand) return SpeedClass::High;
  return SpeedClass::Mixed;
}

int32_t coastReel(int32_t position, float speed, int64_t ticks) {
  const SpeedClass speedClass = speedClassOf(speed);
  if (speedClass == SpeedClass::Mixed || !(speed > 0.0f)) return coastReelByRules(position, speed, ticks);
  if (ticks <= 0) return position;
  const int32_t whole = static_cast<int32_t>(std::floor(speed));
  if (speedClass == SpeedClass::Whole || speedClass == SpeedClass::Low) return coastSteps(position, whole, ticks);
  if (speedClass == SpeedClass::High) return coastSteps(position, whole + 1, ticks);
  // A half rounds to the even one of the two neighbours, so after at most
  // one tick every position is even and the step is the even one.
  const int32_t evenStep = whole % 2 == 0 ? whole : whole + 1;
  if (position % 2 != 0) {
    const int32_t moved = position - (whole % 2 == 0 ? whole + 1 : whole);
    position = moved < 0 ? kTopRestPosition : moved;
    --ticks;
  }
  return coastSteps(position, evenStep, ticks);
}

ReelStop slowReel(int32_t position, float speed) {
  const SpeedClass speedClass = speedClassOf(speed);
  const int32_t whole = static_cast<int32_t>(std::floor(speed)) - kLowestWhole;
  if (speedClass == SpeedClass::Mixed || whole < 0 || whole >= kWholes || position < 0 || position >= kPositions)
    return slowReelByRules(position, speed);
  return slowTable().stops[SlowTable::index(whole, classIndex(speedClass), position)];
}

int32_t coastReelByRules(int32_t position, float speed, int64_t ticks) {
  // Armed and not pressed: the reel being stopped keeps its speed.
  const auto state = scratchGame(position, speed, true);
  for (int64_t i = 0; i < ticks; ++i) updateReels(*state);
  return state->reelPos[0];
}

ReelStop slowReelByRules(int32_t position, float speed) {
  const auto state = scratchGame(position, speed, false);
  ReelStop stop;
  while (state->currentReel == 0) {
    updateReels(*state);
    ++stop.ticks;
  }
  stop.position = state->reelPos[0];
  return stop;
}

int32_t tablePayout(int32_t bet, const std::array<int32_t, kParReels>& positions) {
  size_t entry = 0;
  for (int32_t reel = countedReels(bet) - 1; reel >= 0; --reel) {
    const int32_t position = positions[static_cast<size_t>(reel)];
    if (position < 0 || position % kSymbolHeight != 0 || position / kSymbolHeight >= kStopIndices)
      return PayoutTable::payoutByRules(bet, positions);
    entry = entry * kStopIndices + static_cast<size_t>(position / kSymbolHeight);
  }
  return payoutTable().byBet[static_cast<size_t>(bet - 1)][entry];
}
