#include "app/frame_loop.h"

#include <cstdio>
#include <iterator>

#include "game/key_bindings.h"
#include "game/machine_layout.h"
#include "game/tick.h"
#include "platform/gfx.h"
#include "presentation/scene.h"
#include "presentation/speaker_mark.h"
#include "presentation/ticker.h"
#include "sound/sound_effects.h"

bool hostInit(Host& host) {
  if (!gfxOpenWindow(kScreenWidth, kScreenHeight, 32, 1, false, true, 0)) {
    std::fprintf(stderr, "torvel-slots: cannot open the window: %s\n", gfxWindowError().c_str());
    return false;
  }
  gfxSetTitle("Torvel Slots");
  gfxBindPadButtons(kPadBindings, std::size(kPadBindings));

  GameState& state = host.state;
  constructGameState(state);
  state.stats.startedAt = clockSeconds();
  createStarfield(host.stars, 200, kScreenWidth, kScreenHeight);
  host.timer = createFrameTimer(kFrameRate);
  host.panel = createButtonPanel();
  initSound();
  loadSoundSet(state.soundSet);
  setDrift(host.stars, 1.2f, 10.0f);
  tickerAppend(state, "Torvel Slots!");
  tickerAppend(state, "By Ansel Quorrigan");
  tickerAppend(state, "for 2014 Tessaline Game Competition");
  return true;
}

bool hostFrame(Host& host) {
  GameState& state = host.state;
  // ---- A tick: draw, present, then advance the rules.
  if (isDue(host.timer)) {
    gfxLock();
    composeFrame(state, host.stars);
    // Over everything else, and only while the sound setting is shown.
    if (speakerMarkDue(host.comforts, clockSeconds())) {
      drawSpeakerMark(nullptr, host.comforts.volume, kVolumeSteps, host.comforts.muted);
    }
    gfxUnlock(-1, -1);
    advanceFrame(state);
  } else {
    sleepMs(1);
  }
  // ---- Input, on every pass. The comforts come before the controls, so
  // Alt+Enter is taken there and never spins.
  handlePlayerComforts(host.comforts, state.keyLatches);
  updateButtons(host.panel, &state);
  handleControls(state);
  return !keyPressedOnce(state.keyLatches, kQuitKey);
}

void hostShutdown(Host& host) {
  stopStarfield(host.stars);
  releaseGameState(host.state);
}

int runGame() {
  Host host;
  if (!hostInit(host)) return 1;
  while (hostFrame(host)) {
  }
  hostShutdown(host);
  return 0;
}
