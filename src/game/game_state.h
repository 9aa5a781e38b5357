// The one record that holds a whole game.
#pragma once

#include <cstdint>
#include <string>

#include "game/key_latches.h"
#include "game/pay_table.h"
#include "game/session_stats.h"
#include "platform/gfx.h"
#include "platform/bitmap_font.h"
#include "sound/sound_effects.h"

constexpr int32_t kReelCount = 5;

struct GameState {
  BitmapFont fontHud;
  BitmapFont fontWin;
  BitmapFont fontTitle;
  GfxImage* canvas = nullptr;
  GfxImage* imgMachine = nullptr;
  GfxImage* imgSign = nullptr;
  GfxImage* imgReelStrip = nullptr;
  GfxImage* imgHudPanel = nullptr;
  GfxImage* imgPayouts = nullptr;
  int32_t coins = 10;
  int32_t coinsSpent = 0;
  int32_t bet = 0;
  int32_t betLines = 0;
  int32_t bannerMode = 0;
  double bannerUntil = 0.0;
  double helpShownAt = 0.0;
  int32_t jackpot = kJackpotStart;
  int32_t lastWin = 0;
  std::string tickerText;
  double tickerDroppedAt = 0.0;  // clock seconds the last message left the ticker
  int32_t pendingAction = 0;
  int32_t reelPos[kReelCount] = {};
  float reelSpeed[kReelCount] = {};
  int32_t currentReel = 0;
  int32_t flagReelsIdle = 1;
  int32_t flagStopArmed = 0;
  int32_t flagSpinClicked = 0;
  SoundSet soundSet;
  KeyLatches keyLatches;
  SessionStats stats;

  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
};

// Loads the fonts, creates the six images and loads the four pictures.
void constructGameState(GameState& state);
// Creates the six images in the key colour, at the sizes the scene uses.
void createGameImages(GameState& state);
// Frees the images, the ticker text and the fonts, in that order.
void releaseGameState(GameState& state);

// Adds without passing the 32-bit signed range.
int32_t saturatingAdd(int32_t a, int32_t b);
