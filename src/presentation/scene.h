// Composition of every frame: machine, sign, HUD panel or win banner, reel
// windows, bet lights and the help card.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "platform/gfx.h"

void drawScene(GameState& state, GfxImage* target);
void drawHudPanel(GameState& state, GfxImage* target);
void drawReels(GameState& state, GfxImage* target);
void drawReelWindow(GameState& state, GfxImage* target, int32_t reel);
void drawBetLights(GameState& state, GfxImage* target);
// Seven nested one-pixel outlines from 3 outside to 3 inside the rectangle.
void drawThickFrame(GfxImage* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
void drawHelpCard(GameState& state, GfxImage* target);

// Blink phases kept from frame to frame; reset for tests.
void resetSceneTimers();
