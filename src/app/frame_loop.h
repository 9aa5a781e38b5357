// The program's run: start-up, one pass of the loop, shutdown. The loop and
// the player's comforts sit above the rules; the rules never call up here.
#pragma once

#include <array>
#include <vector>

#include "app/cards.h"
#include "app/frame_timer.h"
#include "app/play_aids.h"
#include "app/player_comforts.h"
#include "app/settings.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "presentation/scene.h"
#include "presentation/starfield.h"

// Everything one run owns, created by hostInit and released by hostShutdown.
struct Host {
  GameState state;
  Starfield stars;
  SceneComposer composer;
  FrameTimer timer;
  ButtonPanel panel;
  PlayerComforts comforts;
  PlayAids aids;
  Cards cards;
  // The settings as the player has them now, as the file last held them,
  // where the file is, and when they last changed (clock seconds).
  Settings settings;
  Settings savedSettings;
  std::string settingsFile;
  double settingsChangedAt = 0.0;
  double windowLookedAt = 0.0;
  std::vector<Overlay> overlays;  // the last frame's, filled again for the next
};

// Opens the window and starts a game: the state, the starfield and its
// thread, the timer, the buttons, the sound and the opening messages.
// Returns false, with the reason on standard error, when there is no window.
bool hostInit(Host& host);
// One pass of the loop: a frame when a tick is due (else a wait, idleUntil), then
// the controls. Returns false once Escape was pressed.
bool hostFrame(Host& host);
// Stops the starfield's thread and releases the game.
void hostShutdown(Host& host);

// Opens the window, plays until Escape, tears everything down. Returns the
// process exit status: 0, or 1 when the window cannot be opened.
int runGame();
