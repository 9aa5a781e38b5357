// What the player's options draw over the machine: the options and
// statistics cards, the quit question, the stop cue and the win marks. None
// of it is drawn at the default settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/machine_layout.h"
#include "platform/bitmap_font.h"
#include "platform/gfx.h"

// A card of text: a title, lines, and a line of keys at its foot.
struct CardText {
  std::string title;
  std::vector<std::string> lines;
  std::string footer;
};

// The options and statistics cards lie over the reels; the question is smaller.
constexpr PixelRect kCardArea = {150, 122, 500, 298};  // between the ticker and the buttons
constexpr PixelRect kQuestionArea = {200, 240, 400, 96};
// Rows of text on a card, from its top: the title, then a line each.
constexpr int32_t kCardTitleY = 12;
constexpr int32_t kCardFirstLineY = 40;
constexpr int32_t kCardLineStep = 20;
constexpr int32_t kCardTextX = 18;

// The card's line under (x, y) in frame pixels; -1 when none.
int32_t cardLineAt(const PixelRect& area, size_t lineCount, int32_t x, int32_t y);
void drawCard(GfxImage* target, const BitmapFont& font, const PixelRect& area, const CardText& card);

// The SPIN button's frame, lit and dimmed in turn while the stop is armed.
constexpr double kStopCuePeriodSeconds = 0.5;
bool stopCueLit(double now);
void drawStopCue(GfxImage* target, bool lit);

// A bar under the centre band on each paying reel (bit i: reel i), silver
// when the spin only returned the bet.
constexpr int32_t kWinMarkTop = kCentreBandBottom + 2;
constexpr int32_t kWinMarkHeight = 5;
void drawWinMarks(GfxImage* target, uint32_t reels, bool betReturned);
// Over the win banner: the bet came back, it was no prize.
void drawBetBack(GfxImage* target, const BitmapFont& font, int32_t coins);
