/*
 * Paints the text cards, the cue round the SPIN button, the bars under the reels and the
 * returned-bet text onto the target with box and font calls. Nothing is kept between calls: what
 * to show, and whether the cue is lit, comes from the caller. cardLineAt and drawCard use the same
 * row constants, so a point maps back to the line drawn there.
 */
#include "presentation/overlays.h"

#include <cmath>

#include "game/buttons.h"
#include "game/game_state.h"

namespace {

constexpr uint32_t kPlate = 0xFF101828u;
constexpr uint32_t kRim = 0xFFC89A28u;
constexpr uint32_t kCueLit = 0xFFFFF060u;
constexpr uint32_t kCueDim = 0xFF806010u;
constexpr uint32_t kPrizeMark = 0xFFFFD020u;
constexpr uint32_t kBetBackMark = 0xFFC0C8D0u;

// gfxBox takes inclusive corners, hence the - 1: x 150 with width 500 fills columns 150 to 649.
void fill(GfxImage* target, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
  gfxBox(target, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width - 1),
         static_cast<float>(y + height - 1), colour, GfxBoxStyle::Filled, false);
}

void outline(GfxImage* target, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
  gfxBox(target, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width - 1),
         static_cast<float>(y + height - 1), colour, GfxBoxStyle::Outline, false);
}

}  // namespace

int32_t cardLineAt(const PixelRect& area, size_t lineCount, int32_t x, int32_t y) {
  if (x < area.x || x >= area.x + area.width) return -1;
  const int32_t offset = y - (area.y + kCardFirstLineY);
  if (offset < 0) return -1;
  const int32_t line = offset / kCardLineStep;
  return line < static_cast<int32_t>(lineCount) ? line : -1;
}

void drawCard(GfxImage* target, const BitmapFont& font, const PixelRect& area, const CardText& card) {
  fill(target, area.x, area.y, area.width, area.height, kPlate);
  outline(target, area.x, area.y, area.width, area.height, kRim);
  outline(target, area.x + 2, area.y + 2, area.width - 4, area.height - 4, kRim);
  drawFontText(font, target, area.x + kCardTextX, area.y + kCardTitleY, card.title);
  for (size_t i = 0; i < card.lines.size(); ++i) {
    const int32_t y = area.y + kCardFirstLineY + static_cast<int32_t>(i) * kCardLineStep;
    drawFontText(font, target, area.x + kCardTextX, y, card.lines[i]);
  }
  if (!card.footer.empty()) {
    drawFontText(font, target, area.x + kCardTextX, area.y + area.height - kCardLineStep - 6, card.footer);
  }
}

bool stopCueLit(double now) { return std::fmod(now, kStopCuePeriodSeconds) < kStopCuePeriodSeconds / 2; }

void drawStopCue(GfxImage* target, bool lit) {
  const int32_t spinX = kButtons[kSpinButton].x;
  const uint32_t colour = lit ? kCueLit : kCueDim;
  // Each ring is one pixel further out on every side, so the three nest without gaps; ring 1 runs
  // from spinX - 1 to spinX + kButtonWidth + 1.
  for (int32_t ring = 1; ring <= 3; ++ring)
    outline(target, spinX - ring, kButtonY - ring, kButtonWidth + 1 + 2 * ring, kButtonHeight + 1 + 2 * ring,
            colour);
}

void drawWinMarks(GfxImage* target, uint32_t reels, bool betReturned) {
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    // A reels value of 5 (binary 101) marks reels 0 and 2.
    if ((reels >> reel & 1u) == 0) continue;
    fill(target, kReelLeft + kReelStep * reel, kWinMarkTop, kReelWidth, kWinMarkHeight,
         betReturned ? kBetBackMark : kPrizeMark);
  }
}

void drawBetBack(GfxImage* target, const BitmapFont& font, int32_t coins) {
  const PixelRect& hud = kHudOpening;
  // The plate goes first, so the text does not mix with what the opening showed before.
  fill(target, hud.x, hud.y, hud.width, hud.height, kPlate);
  drawFontText(font, target, hud.x + kHudHelpX, hud.y + kHudFirstLineY, "BET BACK");
  drawFontText(font, target, hud.x + kHudHelpX, hud.y + kHudSecondLineY, std::to_string(coins) + " returned");
}
