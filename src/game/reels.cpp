/*
 * Runs a spin from start to payout as a state machine kept in GameState. Starting needs a bet and
 * idle reels, and gives each reel its own speed. Each update then moves the reels first and works
 * on bringing the current one to rest, from left to right. Once the last has rested, the next
 * update pays out and makes the machine idle again. The bet must stay unchanged until then,
 * because the payout reads it at the end.
 */
#include "game/reels.h"

#include <cmath>
#include <string>

#include "game/durations.h"
#include "game/payout.h"
#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"
#include "game/ticker_queue.h"

namespace {

constexpr int32_t kBigWin = 1000;

void playEffect(const GameState& state, int32_t slot, int32_t loops) {
  sndPlaySound(state.soundSet.slots[slot], loops);
}

// Every reel moves by its own speed, whatever its sign; a reel falling below
// the strip's top starts again at the last symbol, dropping the overshoot.
void moveReels(GameState& state) {
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    // A 32-bit float difference, as int minus float is in C and C++; the
    // default rounding mode then sends halves to even.
    const float difference = static_cast<float>(state.reelPos[reel]) - state.reelSpeed[reel];
    const float moved = std::nearbyint(difference);
    // From position 20 at speed 30 the result is -10, so the reel restarts at 850.
    state.reelPos[reel] = moved < 0.0f ? kTopRestPosition : static_cast<int32_t>(moved);
  }
}

void finishSpin(GameState& state) {
  state.flagStopArmed = 0;
  state.flagSpinClicked = 0;
  // Must come before the bet is cleared below, since the bet decides which reels count and what
  // they pay.
  state.lastWin = evaluatePayout(state);
  countWin(state.stats, state.bet, state.lastWin);
  if (state.lastWin > 0) {
    startBanner(state, 1, kWinBannerSeconds);
    gfxAnnounce(std::string(kWinBannerTitle) + " " + winBannerAmount(state.lastWin));
    tickerAppend(state, "You Won " + std::to_string(state.lastWin) + " Coins");
    playEffect(state, kSlotPayout, 1);
    if (state.lastWin > kBigWin) playEffect(state, kSlotPayout, 10);
    state.coins = saturatingAdd(state.coins, state.lastWin);
  }
  state.flagReelsIdle = 1;
  state.bet = 0;
  state.currentReel = 0;
}

void bringToRest(GameState& state, int32_t reel) {
  const int32_t stopIndex = state.reelPos[reel] / kSymbolHeight;
  playEffect(state, kSlotSpinStop, 1);
  debugTrace("Roll " + std::to_string(reel) + " Pos " + std::to_string(stopIndex));
  if (stopIndex == kArmingStopIndex) {
    // Stays set until the spin finishes, so the reels after this one keep their speed until SPIN
    // is clicked for each.
    state.flagStopArmed = 1;
    tickerAppend(state, "Press SPIN to Stop");
  }
  ++state.currentReel;
}

void stopCurrentReel(GameState& state) {
  const int32_t reel = state.currentReel;
  float& speed = state.reelSpeed[reel];
  if (speed > 0.0f) {
    if (state.flagStopArmed == 0) {
      // Unarmed reels lose one unit of speed per update, so a faster reel takes longer to stop.
      speed -= 1.0f;
    } else if (state.flagSpinClicked == 1) {
      speed = 0.0f;
      // Uses up the click, so one click stops one reel.
      state.flagSpinClicked = 0;
    }
    return;
  }
  // Steps of one from 30.4 end at -0.6, and a negative speed would keep moving the reel while it
  // settles.
  speed = 0.0f;
  // Settling creeps towards higher positions up to the next symbol boundary.
  if (state.reelPos[reel] % kSymbolHeight != 0) {
    // One row per update: from 800 it takes 50 updates to reach 850.
    ++state.reelPos[reel];
    return;
  }
  bringToRest(state, reel);
}

}  // namespace

void startSpin(GameState& state) {
  if (state.bet <= 0 || state.flagReelsIdle == 0) return;
  state.flagReelsIdle = 0;
  playEffect(state, kSlotSlotPayoff, 1);
  reseedRandom();
  for (float& speed : state.reelSpeed) speed = static_cast<float>(rnd01() * 4.0 + 30.0);
  state.coinsSpent = saturatingAdd(state.coinsSpent, state.bet);
  countSpin(state.stats, state.bet);
  tickerAppend(state, "You've Spent " + std::to_string(state.coinsSpent) + " Coins");
}

void updateReels(GameState& state) {
  if (state.flagReelsIdle != 0) return;
  moveReels(state);
  // True on the update after the last reel rests; stopping another reel here would index past the
  // arrays.
  if (state.currentReel >= kReelCount) {
    finishSpin(state);
    return;
  }
  stopCurrentReel(state);
}

std::string winBannerAmount(int32_t win) { return std::to_string(win) + " Coins!"; }

void startBanner(GameState& state, int32_t mode, int32_t seconds) {
  state.bannerMode = mode;
  state.bannerUntil = clockSeconds() + seconds;
}
