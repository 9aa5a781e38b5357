/*
 * Opens the window, sets up the game state, stars and sound, and runs the loop until the quit key.
 * On a granted tick the frame is drawn from the state as it stands and then the state moves on one
 * step; otherwise the loop sleeps briefly. Comforts, buttons and controls are polled on every
 * pass, tick or not, so input is not held to the frame rate.
 */
#include "game/frame_loop.h"

#include <array>
#include <cstdio>

#include "game/controls.h"
#include "game/game_state.h"
#include "game/player_comforts.h"
#include "game/machine_layout.h"
#include "game/reels.h"
#include "platform/gfx.h"
#include "presentation/scene.h"
#include "presentation/speaker_mark.h"
#include "presentation/starfield.h"
#include "presentation/ticker.h"
#include "sound/sound_effects.h"

void advanceFrame(GameState& state) {
  updateReels(state);
  keepAmbience(state.soundSet.slots[kSlotCasino]);
  // One a tick, so about 60 a second at kFrameRate.
  state.jackpot = saturatingAdd(state.jackpot, 1);
}

// The order of the calls is the stacking: the stars go in before the machine, and the help card
// goes last so that nothing else drawn here covers it.
void composeFrame(GameState& state, Starfield& stars) {
  expectReelsAndLights(state);
  clearAroundMachine(state, nullptr);
  drawStarfield(stars, hiddenUnderScene);
  drawScene(state, nullptr);
  drawReels(state, nullptr);
  drawBetLights(state, nullptr);
  drawTicker(state, nullptr);
  drawHelpCard(state, nullptr);
}

int runGame() {
  if (!gfxOpenWindow(kScreenWidth, kScreenHeight, 32, 1, false, true, 0)) {
    std::fprintf(stderr, "torvel-slots: cannot open the window: %s\n", gfxWindowError().c_str());
    // Left before the state, stars and sound are set up, so nothing needs tearing down.
    return 1;
  }
  gfxSetTitle("Torvel Slots");

  GameState state;
  constructGameState(state);
  Starfield stars;
  createStarfield(stars, 200, kScreenWidth, kScreenHeight);
  FrameTimer timer = createFrameTimer(kFrameRate);
  std::array<Button, kButtonCount> buttons = createMachineButtons();
  initSound();
  loadSoundSet(state.soundSet);
  setDrift(stars, 1.2f, 10.0f);
  tickerAppend(state, "Torvel Slots!");
  tickerAppend(state, "By Ansel Quorrigan");
  tickerAppend(state, "for 2014 Tessaline Game Competition");
  PlayerComforts comforts;

  for (;;) {
    if (isDue(timer)) {
      gfxLock();
      composeFrame(state, stars);
      // Over everything else, and only while the sound setting is shown.
      if (speakerMarkDue(comforts, clockSeconds())) {
        drawSpeakerMark(nullptr, comforts.volume, kVolumeSteps, comforts.muted);
      }
      gfxUnlock(-1, -1);
      advanceFrame(state);
    } else {
      sleepMs(1);
    }
    // Before the controls, so Alt+Enter is taken here and never spins.
    handlePlayerComforts(comforts);
    // A click is left in pendingAction, which handleControls acts on and clears, so the buttons
    // are polled first for the click to count on the same pass.
    for (Button& button : buttons) updateButton(button, &state);
    handleControls(state);
    if (keyPressedOnce(kQuitKey)) break;
  }

  stopStarfield(stars);
  releaseGameState(state);
  return 0;
}
