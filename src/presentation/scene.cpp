#include "presentation/scene.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/machine_layout.h"
#include "game/symbols.h"
#include "presentation/bitmap_font.h"
#include "presentation/machine_canvas.h"

namespace {

constexpr uint32_t kHudYellow = 0xFFFF00u;
constexpr uint32_t kLightGreen = 0x0000FF00u;
constexpr uint32_t kBlack = 0x00000000u;

struct SceneTimers {
  bool signVisible = false;
  double signToggledAt = 0.0;
  bool signPhaseTaken = false;  // by the frame's clear, for its drawScene
  bool lightsDark = false;
  double lightsToggledAt = 0.0;
};

// The reel positions last painted on the window.
struct ReelsShown {
  const GfxImage* strip = nullptr;
  int32_t reelPos[kReelCount] = {};
};

// What the composer keeps from frame to frame.
struct SceneMemory {
  SceneTimers timers;
  MachineCanvas cover;
  WindowCanvas window;
  ReelsShown reels;
};

SceneMemory& memory() {
  static SceneMemory kept;
  return kept;
}

SceneTimers& timers() { return memory().timers; }
MachineCanvas& machineCanvas() { return memory().cover; }
WindowCanvas& windowCanvas() { return memory().window; }
ReelsShown& reelsShown() { return memory().reels; }

// The sign shows for about a second and hides for about a second; on the
// first frame it switches on.
void updateSignPhase(SceneTimers& t) {
  if (clockSeconds() - t.signToggledAt > 1.0) {
    t.signVisible = !t.signVisible;
    t.signToggledAt = clockSeconds();
  }
}

// The machine keyed onto the canvas, then the sign when visible; the canvas
// is never cleared, so where the machine is key it keeps an earlier sign.
void refreshCanvas(GameState& state) {
  MachineCanvas& cover = machineCanvas();
  const CanvasChange change = updateMachineCanvas(cover, state.canvas, state.imgMachine, state.imgSign, kSignArea.x,
                                                  kSignArea.y, timers().signVisible);
  noteCanvasChange(windowCanvas(), cover, change);
}

// At least six digits with leading zeros; longer numbers are never cut.
std::string sixDigits(int32_t value) {
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Reels lit for each betLines value: 3, 4 or 5 from the left.
bool reelLit(int32_t betLines, int32_t reel) {
  if (betLines < 1 || betLines > kMaxBet) return false;
  return reel < betLines + kReelsCountedBeyondBet;
}

}  // namespace

void resetSceneTimers() { memory() = SceneMemory{}; }

void expectReelsAndLights(const GameState& state) {
  std::vector<GfxRect>& over = windowCanvas().paintedOver;
  over.clear();
  // A reel window is painted whole when its position lies on a full strip.
  const GfxImage* strip = state.imgReelStrip;
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    const int32_t first = state.reelPos[reel];
    if (!strip || strip->width < kReelWidth || strip->height != kStripHeight || first < 0 || first >= kStripHeight)
      continue;
    const int32_t x = kReelLeft + kReelStep * reel;
    over.push_back(GfxRect{x, kReelTop, x + kReelWidth - 1, kReelTop + kReelHeight - 1, false});
  }
  // The four bands of each thick frame and the centre band's four sides.
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    const int32_t x1 = kBetLightLeft + kReelStep * reel;
    const int32_t x2 = kBetLightRight + kReelStep * reel;
    over.push_back(GfxRect{x1 - 3, kBetLightTop - 3, x2 + 3, kBetLightTop + 3, false});
    over.push_back(GfxRect{x1 - 3, kBetLightBottom - 3, x2 + 3, kBetLightBottom + 3, false});
    over.push_back(GfxRect{x1 - 3, kBetLightTop + 4, x1 + 3, kBetLightBottom - 4, false});
    over.push_back(GfxRect{x2 - 3, kBetLightTop + 4, x2 + 3, kBetLightBottom - 4, false});
  }
  over.push_back(GfxRect{kCentreBandLeft, kCentreBandTop, kCentreBandRight, kCentreBandTop, false});
  over.push_back(GfxRect{kCentreBandLeft, kCentreBandBottom, kCentreBandRight, kCentreBandBottom, false});
  over.push_back(GfxRect{kCentreBandLeft, kCentreBandTop, kCentreBandLeft, kCentreBandBottom, false});
  over.push_back(GfxRect{kCentreBandRight, kCentreBandTop, kCentreBandRight, kCentreBandBottom, false});
}

void clearAroundMachine(GameState& state, GfxImage* target) {
  if (!target) {
    // On the window the frame's blink phase is taken here, so the clear
    // already knows what the canvas will leave uncovered.
    SceneTimers& t = timers();
    updateSignPhase(t);
    t.signPhaseTaken = true;
    refreshCanvas(state);
    clearWindowAroundMachine(windowCanvas(), machineCanvas());
    return;
  }
  const MachineCanvas& cover = machineCanvas();
  if (machineCanvasOf(cover, state.canvas, state.imgMachine, state.imgSign))
    clearAroundMachineCanvasAnyPhase(cover, target);
  else
    clearAroundMachineCanvas(MachineCanvas{}, target);
}

void drawScene(GameState& state, GfxImage* target) {
  SceneTimers& t = timers();
  if (!t.signPhaseTaken) updateSignPhase(t);
  t.signPhaseTaken = false;
  refreshCanvas(state);
  drawHudPanel(state, target);
  const MachineCanvas& cover = machineCanvas();
  if (!cover.built) return;
  if (target)
    copyMachineCanvas(cover, target);
  else
    copyMachineCanvasToWindow(windowCanvas(), cover);
}

void drawHudPanel(GameState& state, GfxImage* target) {
  GfxImage* panel = state.imgHudPanel;
  gfxBox(panel, 0.0f, 0.0f, static_cast<float>(kHudOpening.width), static_cast<float>(kHudOpening.height), kBlack,
         GfxBoxStyle::Filled, false);
  if (state.bannerMode == 0) {
    recolourFont(state.fontHud, kHudYellow);
    drawFontText(state.fontHud, panel, kHudCoinsX, kHudFirstLineY, "Coins " + sixDigits(state.coins));
    drawFontText(state.fontHud, panel, kHudBetX, kHudFirstLineY, "Bet " + std::to_string(state.bet));
    drawFontText(state.fontHud, panel, kHudHelpX, kHudSecondLineY, "Press F12 for Help");
  } else if (state.bannerMode == 1) {
    drawFontText(state.fontTitle, panel, kBannerTitleX, kBannerTitleY, "You Won!");
    const std::string amount = std::to_string(state.lastWin) + " Coins!";
    drawFontText(state.fontWin, panel, kBannerAmountX - kBannerAmountStep * static_cast<int32_t>(amount.size()),
                 kHudSecondLineY, amount);
  }
  gfxBlit(target, static_cast<float>(kHudOpening.x), static_cast<float>(kHudOpening.y), panel, nullptr,
          GfxBlitMode::Opaque);
  // After the drawing, so the banner is still seen on the frame it expires.
  if (clockSeconds() - state.bannerUntil > 0.0) state.bannerMode = 0;
}

namespace {

// Strip rows for window rows row1..row2 and columns col1..col2 of a reel
// window, in up to two pieces where the strip wraps.
void paintReelPart(GameState& state, int32_t reel, int32_t row1, int32_t row2, int32_t col1, int32_t col2) {
  const int32_t x = kReelLeft + kReelStep * reel + col1;
  while (row1 <= row2) {
    const int32_t stripRow = ((state.reelPos[reel] + row1) % kStripHeight + kStripHeight) % kStripHeight;
    const int32_t rows = std::min(row2 - row1 + 1, kStripHeight - stripRow);
    const GfxRect part{col1, stripRow, col2, stripRow + rows - 1, false};
    gfxBlit(nullptr, static_cast<float>(x), static_cast<float>(kReelTop + row1), state.imgReelStrip, &part,
            GfxBlitMode::Opaque);
    row1 += rows;
  }
}

bool reelsStill(const GameState& state) {
  const ReelsShown& shown = reelsShown();
  if (shown.strip != state.imgReelStrip || !state.imgReelStrip || state.imgReelStrip->height != kStripHeight ||
      state.imgReelStrip->width < kReelWidth)
    return false;
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    if (shown.reelPos[reel] != state.reelPos[reel] || state.reelPos[reel] < 0 || state.reelPos[reel] >= kStripHeight)
      return false;
  return true;
}

}  // namespace

void drawReels(GameState& state, GfxImage* target) {
  WindowCanvas& window = windowCanvas();
  if (target) {
    for (int32_t reel = 0; reel < kReelCount; ++reel) drawReelWindow(state, target, reel);
    return;
  }
  takeWindowDamage(window);
  if (window.reelsShown && reelsStill(state)) {
    // Reels that have not moved: only what was drawn over them is painted.
    for (const GfxRect& rect : window.reelDamage)
      for (int32_t reel = 0; reel < kReelCount; ++reel) {
        const int32_t left = kReelLeft + kReelStep * reel;
        const int32_t col1 = std::max(rect.x1 - left, 0);
        const int32_t col2 = std::min(rect.x2 - left, kReelWidth - 1);
        const int32_t row1 = std::max(rect.y1 - kReelTop, 0);
        const int32_t row2 = std::min(rect.y2 - kReelTop, kReelHeight - 1);
        if (col1 <= col2 && row1 <= row2) paintReelPart(state, reel, row1, row2, col1, col2);
      }
  } else {
    for (int32_t reel = 0; reel < kReelCount; ++reel) drawReelWindow(state, target, reel);
  }
  // The reel windows hold reels now, however little was painted: left for the
  // next frame's clear and canvas, which may be promised the reels again.
  gfxTakeWindowDamage(window.reelsPainted);
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    const int32_t x = kReelLeft + kReelStep * reel;
    window.reelsPainted.push_back(GfxRect{x, kReelTop, x + kReelWidth - 1, kReelTop + kReelHeight - 1, false});
  }
  window.reelDamage.clear();
  window.reelsShown = true;
  ReelsShown& shown = reelsShown();
  shown.strip = state.imgReelStrip;
  for (int32_t reel = 0; reel < kReelCount; ++reel) shown.reelPos[reel] = state.reelPos[reel];
}

void drawReelWindow(GameState& state, GfxImage* target, int32_t reel) {
  const int32_t first = state.reelPos[reel];
  const float x = static_cast<float>(kReelLeft + kReelStep * reel);
  const GfxRect top{0, first, kReelWidth, kReelHeight - 1, true};
  gfxBlit(target, x, static_cast<float>(kReelTop), state.imgReelStrip, &top, GfxBlitMode::Opaque);
  // The strip wraps: rows past the last one continue from row 0.
  if (first + kReelHeight - 1 >= kStripHeight) {
    const GfxRect rest{0, 0, kReelWidth, first + kReelHeight - 1 - kStripHeight, true};
    gfxBlit(target, x, static_cast<float>(kReelTop + kStripHeight - first), state.imgReelStrip, &rest,
            GfxBlitMode::Opaque);
  }
}

void drawBetLights(GameState& state, GfxImage* target) {
  SceneTimers& t = timers();
  if (clockSeconds() - t.lightsToggledAt > 0.5) {
    t.lightsToggledAt = clockSeconds();
    t.lightsDark = !t.lightsDark;
  }
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    const uint32_t colour = reelLit(state.betLines, reel) && !t.lightsDark ? kLightGreen : kBlack;
    drawThickFrame(target, kBetLightLeft + kReelStep * reel, kBetLightTop, kBetLightRight + kReelStep * reel,
                   kBetLightBottom, colour);
    gfxBox(target, static_cast<float>(kCentreBandLeft), static_cast<float>(kCentreBandTop),
           static_cast<float>(kCentreBandRight), static_cast<float>(kCentreBandBottom), kBlack, GfxBoxStyle::Outline,
           false);
  }
}

void drawThickFrame(GfxImage* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  if (int64_t{x2} - x1 < 8 || int64_t{y2} - y1 < 8) {
    for (int32_t k = -3; k <= 3; ++k)
      gfxBox(target, static_cast<float>(x1 + k), static_cast<float>(y1 + k), static_cast<float>(x2 - k),
             static_cast<float>(y2 - k), colour, GfxBoxStyle::Outline, false);
    return;
  }
  // Seven nested outlines one pixel apart cover exactly this ring, so it is
  // filled as four bands: a few long rows instead of hundreds of 1-pixel runs.
  auto band = [&](int32_t bx1, int32_t by1, int32_t bx2, int32_t by2) {
    gfxBox(target, static_cast<float>(bx1), static_cast<float>(by1), static_cast<float>(bx2),
           static_cast<float>(by2), colour, GfxBoxStyle::Filled, false);
  };
  band(x1 - 3, y1 - 3, x2 + 3, y1 + 3);
  band(x1 - 3, y2 - 3, x2 + 3, y2 + 3);
  band(x1 - 3, y1 + 4, x1 + 3, y2 - 4);
  band(x2 - 3, y1 + 4, x2 + 3, y2 - 4);
}

void drawHelpCard(GameState& state, GfxImage* target) {
  if (clockSeconds() - state.helpShownAt < 8.0)
    gfxBlit(target, static_cast<float>(kHelpCard.x), static_cast<float>(kHelpCard.y), state.imgPayouts, nullptr, GfxBlitMode::Keyed);
}
