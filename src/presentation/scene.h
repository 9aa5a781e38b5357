// Composition of every frame: machine, sign, HUD panel or win banner, reel
// windows, bet lights and the help card.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "platform/gfx.h"
#include "presentation/starfield.h"
#include "presentation/ticker.h"

// Draws one whole frame on the window surface, in the loop's order.
void composeFrame(GameState& state, Starfield& stars);

// Tells the next clearAroundMachine and drawScene on the window that
// drawReels and drawBetLights follow in this frame, so what they paint whole
// needs no clearing or canvas first.
void expectReelsAndLights(const GameState& state);
// Fills with opaque black what the machine will not cover this frame: the
// whole target until a scene has been drawn, then the machine's holes and
// the sign area. Stands for clearing the whole window before a frame. On the
// window it also judges, for the rest of the frame, the sign's blink phase,
// whether the help card shows and the ticker's line, which must not change
// before they are drawn.
void clearAroundMachine(GameState& state, GfxImage* target);
// True when, on the window, what the rest of this frame draws from drawScene
// on covers every pixel of rect; known only between clearAroundMachine and
// drawScene, false otherwise.
bool hiddenUnderScene(const GfxRect& rect);
// Machine picture and blinking sign via the canvas, with the HUD panel under it.
void drawScene(GameState& state, GfxImage* target);
// Coin and bet read-out or the win banner at (240, 512); expires the banner.
void drawHudPanel(GameState& state, GfxImage* target);
// The five reel windows.
void drawReels(GameState& state, GfxImage* target);
// 241 strip rows from reelPos[reel], wrapping past the strip's last row.
void drawReelWindow(GameState& state, GfxImage* target, int32_t reel);
// Blinking frames around the reels the bet covers, and the centre band.
void drawBetLights(GameState& state, GfxImage* target);
// Seven nested one-pixel outlines from 3 outside to 3 inside the rectangle.
void drawThickFrame(GfxImage* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// The ticker's line in the title font at the ticker's height.
void drawTickerLine(GameState& state, GfxImage* target, const TickerLine& line);
// The pay table for 8 seconds after the help key.
void drawHelpCard(GameState& state, GfxImage* target);

// Blink phases and the machine's canvas kept from frame to frame; reset for
// tests, and whenever the machine picture, the sign or the canvas change.
void resetSceneTimers();
