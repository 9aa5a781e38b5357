// The play aids and the window's manners, each an option of the settings
// (off by default, when the game plays exactly as its rules say).
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "game/game_state.h"
#include "game/pay_table.h"

struct PlayAids {
  int32_t lastSpinBet = 0;  // the bet of the spin under way or last played
  int32_t wasIdle = 1;      // the reels' idle flag at the last look
  bool askingToQuit = false;  // the quit question is on the machine
  PaidReels paid;           // what made the last spin pay; nothing during a spin
};

// Called after each tick's rules: notes a spin's bet as it starts and, with
// keep-bet on, bets the same again once the spin is over, a coin at a time
// as BET 1 presses would, while the coins allow.
void followSpins(PlayAids& aids, GameState& state, const Settings& settings);

// True when the game should end now: Escape, or the close button with
// close-ends-game on. With confirm-escape on and coins in hand, the first
// asks instead; then Escape or Enter ends the game and any other key of the
// machine, or a click, lets it go on.
bool quitWanted(PlayAids& aids, GameState& state, const Settings& settings);
