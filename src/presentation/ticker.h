// The message ticker: a "|"-separated queue shown one message at a time, and
// the jackpot line when it is empty.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "game/ticker_queue.h"
#include "platform/bitmap_font.h"
#include "platform/gfx.h"

// The line the ticker shows now and where it starts.
struct TickerLine {
  std::string text;
  int32_t x = 0;
};

// This frame's line: the message on show, or the jackpot line.
TickerLine tickerLine(const GameState& state);
// Draws line in font at the ticker's height on target (the window for nullptr).
void drawTickerLine(const BitmapFont& font, GfxImage* target, const TickerLine& line);
// Drops the message on show once it has shown for 3 seconds.
void turnTicker(GameState& state);
// Draws this frame's line in the title font, then turns the ticker.
void drawTicker(GameState& state, GfxImage* target);
// The jackpot line's thousands separator, one byte the font draws: the
// locale's (as the locale writes it), with any kind of space as a plain space,
// or a comma when the font cannot draw it.
std::string jackpotSeparator(const std::string& fromLocale, const BitmapFont& font);
