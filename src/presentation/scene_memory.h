// What the scene's composition keeps from frame to frame, shared by its
// files. Internal to the scene composition.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "platform/gfx.h"
#include "presentation/hidden_mask.h"
#include "presentation/machine_canvas.h"
#include "presentation/window_canvas.h"

// The blink timers, and what the frame's clear judged for the rest of it.
struct SceneTimers {
  bool signVisible = false;
  double signToggledAt = 0.0;
  bool signPhaseTaken = false;  // by the frame's clear, for its drawScene
  bool lightsDark = false;
  double lightsToggledAt = 0.0;
  bool helpShown = false;
  bool helpTaken = false;    // by the frame's clear, for its drawHelpCard
  bool tickerTaken = false;  // the clear judged the ticker's line, for drawTickerLine
};

// The reel positions last painted on the window.
struct ReelsShown {
  const GfxImage* strip = nullptr;
  int32_t reelPos[kReelCount] = {};
};

// The bet lights' colours last painted on the window.
struct LightsShown {
  uint32_t colour[kReelCount] = {};
};

// Everything the HUD panel's pixels follow from.
struct HudContent {
  const GfxImage* panel = nullptr;
  const GfxImage* fonts[3] = {};
  int32_t bannerMode = 0;
  int32_t coins = 0;
  int32_t bet = 0;
  int32_t lastWin = 0;
  bool operator==(const HudContent& other) const {
    return panel == other.panel && std::equal(fonts, fonts + 3, other.fonts) && bannerMode == other.bannerMode &&
           coins == other.coins && bet == other.bet && lastWin == other.lastWin;
  }
};

// What the panel image and the window last showed of the HUD.
struct HudShown {
  bool onPanel = false;
  bool onWindow = false;
  HudContent panel;
  HudContent window;
};

// The ticker line last drawn on the window.
struct TickerShown {
  std::string text;
  int32_t x = 0;
  const GfxImage* font = nullptr;
};

// What expectReelsAndLights promised for this frame on the window.
struct FramePromise {
  bool reelsAndLights = false;  // so the reels leave what the lights paint
  bool hudOnTop = false;        // the canvas covers none of the HUD opening
  bool hiddenKnown = false;     // hidden holds this frame's canvas and layers
};

// What the composer keeps from frame to frame.
struct SceneMemory {
  SceneTimers timers;
  MachineCanvas cover;
  WindowCanvas window;
  ReelsShown reels;
  LightsShown lights;
  HudShown hud;
  const GfxImage* card = nullptr;  // the help card last drawn on the window
  TickerShown ticker;
  FramePromise promise;
  HiddenMask hidden;
};

// The one record, made with what each layer can paint.
SceneMemory& sceneMemory();
inline SceneTimers& sceneTimers() { return sceneMemory().timers; }
inline MachineCanvas& sceneCanvas() { return sceneMemory().cover; }
inline WindowCanvas& sceneWindow() { return sceneMemory().window; }
inline FramePromise& framePromise() { return sceneMemory().promise; }

// True when the reel's position lies on a full strip, so its window is painted whole.
bool reelOnStrip(const GameState& state, int32_t reel);
