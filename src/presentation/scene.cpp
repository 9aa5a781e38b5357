#include "presentation/scene.h"

#include <algorithm>
#include <array>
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

SceneMemory freshMemory();

SceneMemory& memory() {
  static SceneMemory kept = freshMemory();
  return kept;
}

SceneTimers& timers() { return memory().timers; }
MachineCanvas& machineCanvas() { return memory().cover; }
WindowCanvas& windowCanvas() { return memory().window; }
ReelsShown& reelsShown() { return memory().reels; }
FramePromise& promise() { return memory().promise; }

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

GfxRect windowRect(const PixelRect& area) {
  return GfxRect{area.x, area.y, area.x + area.width - 1, area.y + area.height - 1, false};
}

GfxRect reelRect(int32_t reel) {
  const int32_t x = kReelLeft + kReelStep * reel;
  return GfxRect{x, kReelTop, x + kReelWidth - 1, kReelTop + kReelHeight - 1, false};
}

bool reelOnStrip(const GameState& state, int32_t reel) {
  const GfxImage* strip = state.imgReelStrip;
  const int32_t first = state.reelPos[reel];
  return strip && strip->width >= kReelWidth && strip->height == kStripHeight && first >= 0 && first < kStripHeight;
}

// The four bands of a thick frame at least 8 pixels wide and high: the seven
// nested outlines cover exactly these.
std::array<GfxRect, 4> thickFrameBands(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {GfxRect{x1 - 3, y1 - 3, x2 + 3, y1 + 3, false}, GfxRect{x1 - 3, y2 - 3, x2 + 3, y2 + 3, false},
          GfxRect{x1 - 3, y1 + 4, x1 + 3, y2 - 4, false}, GfxRect{x2 - 3, y1 + 4, x2 + 3, y2 - 4, false}};
}

std::array<GfxRect, 4> betLightBands(int32_t reel) {
  return thickFrameBands(kBetLightLeft + kReelStep * reel, kBetLightTop, kBetLightRight + kReelStep * reel,
                         kBetLightBottom);
}
static_assert(kBetLightRight - kBetLightLeft >= 8 && kBetLightBottom - kBetLightTop >= 8, "bet lights are bands");

// The centre band's outline as its four sides.
std::array<GfxRect, 4> centreBandSides() {
  return {GfxRect{kCentreBandLeft, kCentreBandTop, kCentreBandRight, kCentreBandTop, false},
          GfxRect{kCentreBandLeft, kCentreBandBottom, kCentreBandRight, kCentreBandBottom, false},
          GfxRect{kCentreBandLeft, kCentreBandTop, kCentreBandLeft, kCentreBandBottom, false},
          GfxRect{kCentreBandRight, kCentreBandTop, kCentreBandRight, kCentreBandBottom, false}};
}

// Everything drawBetLights paints, which covers whatever lay there before.
std::vector<GfxRect> betLightsCover() {
  std::vector<GfxRect> cover;
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    for (const GfxRect& band : betLightBands(reel)) cover.push_back(band);
  for (const GfxRect& side : centreBandSides()) cover.push_back(side);
  return cover;
}

bool intersect(const GfxRect& a, const GfxRect& b, GfxRect& out) {
  out = GfxRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2), false};
  return out.x1 <= out.x2 && out.y1 <= out.y2;
}

// Appends to out the parts of rect that cut leaves.
void appendOutside(const GfxRect& rect, const GfxRect& cut, std::vector<GfxRect>& out) {
  GfxRect common;
  if (!intersect(rect, cut, common)) {
    out.push_back(rect);
    return;
  }
  if (rect.y1 < common.y1) out.push_back(GfxRect{rect.x1, rect.y1, rect.x2, common.y1 - 1, false});
  if (rect.y2 > common.y2) out.push_back(GfxRect{rect.x1, common.y2 + 1, rect.x2, rect.y2, false});
  if (rect.x1 < common.x1) out.push_back(GfxRect{rect.x1, common.y1, common.x1 - 1, common.y2, false});
  if (rect.x2 > common.x2) out.push_back(GfxRect{common.x2 + 1, common.y1, rect.x2, common.y2, false});
}

// The parts of each reel window the bet lights leave: all that shows of a
// reel when the lights follow it in the frame.
const std::vector<GfxRect>& reelShownParts(int32_t reel) {
  static const std::array<std::vector<GfxRect>, kReelCount> parts = [] {
    std::array<std::vector<GfxRect>, kReelCount> all;
    const std::vector<GfxRect> lights = betLightsCover();
    for (int32_t r = 0; r < kReelCount; ++r) {
      std::vector<GfxRect> left{reelRect(r)};
      for (const GfxRect& cut : lights) {
        std::vector<GfxRect> next;
        for (const GfxRect& part : left) appendOutside(part, cut, next);
        left.swap(next);
      }
      all[static_cast<size_t>(r)] = left;
    }
    return all;
  }();
  return parts[static_cast<size_t>(reel)];
}

GfxRect boundsOf(const std::vector<GfxRect>& rects) {
  GfxRect bounds = rects.front();
  for (const GfxRect& r : rects)
    bounds = GfxRect{std::min(bounds.x1, r.x1), std::min(bounds.y1, r.y1), std::max(bounds.x2, r.x2),
                     std::max(bounds.y2, r.y2), false};
  return bounds;
}

bool sameTicker(const TickerShown& shown, const TickerLine& line, const GameState& state) {
  return shown.text == line.text && shown.x == line.x && shown.font == state.fontTitle.image;
}

bool helpCardDue(const GameState& state) { return clockSeconds() - state.helpShownAt < 8.0; }

// A card of the card area's size is kept on the window from frame to frame.
bool helpCardKept(const GameState& state) {
  const GfxImage* card = state.imgPayouts;
  return card && card->width == kHelpCard.width && card->height == kHelpCard.height;
}

HudContent hudContent(const GameState& state) {
  HudContent content;
  content.panel = state.imgHudPanel;
  content.fonts[0] = state.fontHud.image;
  content.fonts[1] = state.fontWin.image;
  content.fonts[2] = state.fontTitle.image;
  content.bannerMode = state.bannerMode;
  content.coins = state.coins;
  content.bet = state.bet;
  content.lastWin = state.lastWin;
  return content;
}

// The composer's memory before the first frame, with what each layer can paint.
SceneMemory freshMemory() {
  SceneMemory fresh;
  std::vector<GfxRect> reels;
  for (int32_t reel = 0; reel < kReelCount; ++reel) reels.push_back(reelRect(reel));
  layerDamage(fresh.window, WindowLayer::Reels).bounds = boundsOf(reels);
  layerDamage(fresh.window, WindowLayer::Lights).bounds = boundsOf(betLightsCover());
  layerDamage(fresh.window, WindowLayer::Hud).bounds = windowRect(kHudOpening);
  layerDamage(fresh.window, WindowLayer::HelpCard).bounds = windowRect(kHelpCard);
  return fresh;
}

}  // namespace

void resetSceneTimers() { memory() = freshMemory(); }

void expectReelsAndLights(const GameState& state) {
  WindowCanvas& window = windowCanvas();
  std::vector<GfxRect>& over = window.paintedOver;
  over.clear();
  // A reel window is painted whole when its position lies on a full strip.
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    if (reelOnStrip(state, reel)) over.push_back(reelRect(reel));
  const std::vector<GfxRect> lights = betLightsCover();
  over.insert(over.end(), lights.begin(), lights.end());
  // The panel is painted before the canvas, so it is on top only where the
  // canvas has holes.
  const GfxRect hud = windowRect(kHudOpening);
  const MachineCanvas& cover = machineCanvas();
  const GfxImage* panel = state.imgHudPanel;
  FramePromise& promised = promise();
  promised.reelsAndLights = true;
  promised.hudOnTop = panel && panel->width == kHudOpening.width && panel->height == kHudOpening.height &&
                      machineCanvasOf(cover, state.canvas, state.imgMachine, state.imgSign) &&
                      !canvasCoversAny(cover, hud);
  if (promised.hudOnTop) over.push_back(hud);
}

void clearAroundMachine(GameState& state, GfxImage* target) {
  if (!target) {
    // On the window the frame's blink phase is taken here, so the clear
    // already knows what the canvas will leave uncovered.
    SceneTimers& t = timers();
    updateSignPhase(t);
    t.signPhaseTaken = true;
    // The card's showing too, so what it leaves goes to this clear.
    t.helpShown = helpCardDue(state);
    t.helpTaken = true;
    if (!t.helpShown || memory().card != state.imgPayouts || !helpCardKept(state))
      releaseKeyedLayer(windowCanvas(), WindowLayer::HelpCard);
    // Nothing between here and the ticker changes its line.
    t.tickerTaken = true;
    if (!sameTicker(memory().ticker, tickerLine(state), state))
      releaseKeyedLayer(windowCanvas(), WindowLayer::Ticker);
    refreshCanvas(state);
    clearWindowAroundMachine(windowCanvas(), machineCanvas());
    updateHiddenMask(memory().hidden, machineCanvas(), windowCanvas().paintedOver);
    promise().hiddenKnown = true;
    return;
  }
  const MachineCanvas& cover = machineCanvas();
  if (machineCanvasOf(cover, state.canvas, state.imgMachine, state.imgSign))
    clearAroundMachineCanvasAnyPhase(cover, target);
  else
    clearAroundMachineCanvas(MachineCanvas{}, target);
}

bool hiddenUnderScene(const GfxRect& rect) {
  return promise().hiddenKnown && maskHides(memory().hidden, rect);
}

void drawScene(GameState& state, GfxImage* target) {
  promise().hiddenKnown = false;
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

namespace {

// The coin and bet read-out, or the banner, drawn onto the panel image.
void paintHudPanel(GameState& state) {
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
  HudShown& hud = memory().hud;
  hud.onPanel = true;
  hud.panel = hudContent(state);
}

void blitHudPanel(GameState& state, GfxImage* target, const GfxRect* part) {
  gfxBlit(target, static_cast<float>(kHudOpening.x + (part ? part->x1 : 0)),
          static_cast<float>(kHudOpening.y + (part ? part->y1 : 0)), state.imgHudPanel, part, GfxBlitMode::Opaque);
}

// On the window, over a canvas with a hole for it: the panel is painted
// again only when what it shows changes, and otherwise only where something
// was drawn over it.
void drawHudPanelOnTop(GameState& state) {
  WindowCanvas& window = windowCanvas();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::Hud);
  HudShown& hud = memory().hud;
  const HudContent content = hudContent(state);
  if (damage.shown && hud.onWindow && hud.window == content && hud.onPanel && hud.panel == content) {
    const GfxRect opening = windowRect(kHudOpening);
    for (const GfxRect& rect : damageOver(damage)) {
      GfxRect part;
      if (!intersect(rect, opening, part)) continue;
      part = GfxRect{part.x1 - opening.x1, part.y1 - opening.y1, part.x2 - opening.x1, part.y2 - opening.y1, false};
      blitHudPanel(state, nullptr, &part);
    }
  } else {
    paintHudPanel(state);
    blitHudPanel(state, nullptr, nullptr);
  }
  takeLayerPaint(window, WindowLayer::Hud);
  damage.shown = true;
  damage.rects.clear();
  hud.onWindow = true;
  hud.window = content;
}

}  // namespace

void drawHudPanel(GameState& state, GfxImage* target) {
  if (!target && promise().hudOnTop) {
    promise().hudOnTop = false;
    drawHudPanelOnTop(state);
  } else {
    paintHudPanel(state);
    blitHudPanel(state, target, nullptr);
    if (!target) {
      memory().hud.onWindow = false;
      layerDamage(windowCanvas(), WindowLayer::Hud).shown = false;
    }
  }
  // After the drawing, so the banner is still seen on the frame it expires.
  if (clockSeconds() - state.bannerUntil > 0.0) state.bannerMode = 0;
}

namespace {

// Strip rows for the part of a reel window at window rectangle part, in up
// to two pieces where the strip wraps.
void paintReelPart(GameState& state, int32_t reel, const GfxRect& part) {
  const GfxRect window = reelRect(reel);
  const int32_t col1 = part.x1 - window.x1;
  const int32_t col2 = part.x2 - window.x1;
  int32_t row1 = part.y1 - window.y1;
  const int32_t row2 = part.y2 - window.y1;
  while (row1 <= row2) {
    const int32_t stripRow = ((state.reelPos[reel] + row1) % kStripHeight + kStripHeight) % kStripHeight;
    const int32_t rows = std::min(row2 - row1 + 1, kStripHeight - stripRow);
    const GfxRect strip{col1, stripRow, col2, stripRow + rows - 1, false};
    gfxBlit(nullptr, static_cast<float>(part.x1), static_cast<float>(window.y1 + row1), state.imgReelStrip, &strip,
            GfxBlitMode::Opaque);
    row1 += rows;
  }
}

}  // namespace

void drawReels(GameState& state, GfxImage* target) {
  if (target) {
    for (int32_t reel = 0; reel < kReelCount; ++reel) drawReelWindow(state, target, reel);
    return;
  }
  WindowCanvas& window = windowCanvas();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::Reels);
  ReelsShown& shown = reelsShown();
  const std::vector<GfxRect>& drawnOver = damageOver(damage);
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    if (!reelOnStrip(state, reel)) {
      drawReelWindow(state, nullptr, reel);
      continue;
    }
    // What the lights paint later in the frame is left to them.
    const std::vector<GfxRect> whole{reelRect(reel)};
    const std::vector<GfxRect>& parts = promise().reelsAndLights ? reelShownParts(reel) : whole;
    const bool still =
        damage.shown && shown.strip == state.imgReelStrip && shown.reelPos[reel] == state.reelPos[reel];
    for (const GfxRect& part : parts) {
      if (!still) {
        paintReelPart(state, reel, part);
        continue;
      }
      // A reel that has not moved repaints only what was drawn over it.
      for (const GfxRect& rect : drawnOver) {
        GfxRect common;
        if (intersect(part, rect, common)) paintReelPart(state, reel, common);
      }
    }
  }
  takeLayerPaint(window, WindowLayer::Reels);
  // The reel windows hold reels now, however little was painted: left for the
  // next frame's clear and canvas, which may be promised the reels again.
  for (int32_t reel = 0; reel < kReelCount; ++reel) window.layersPainted.push_back(reelRect(reel));
  damage.shown = true;
  damage.rects.clear();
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

namespace {

void fillRect(const GfxRect& rect, uint32_t colour) {
  gfxBox(nullptr, static_cast<float>(rect.x1), static_cast<float>(rect.y1), static_cast<float>(rect.x2),
         static_cast<float>(rect.y2), colour, GfxBoxStyle::Filled, false);
}

void drawCentreBand(GfxImage* target) {
  gfxBox(target, static_cast<float>(kCentreBandLeft), static_cast<float>(kCentreBandTop),
         static_cast<float>(kCentreBandRight), static_cast<float>(kCentreBandBottom), kBlack, GfxBoxStyle::Outline,
         false);
}

// On the window the lights are painted again only where their colour
// changed or something was drawn over them.
void drawBetLightsOnWindow(const uint32_t (&colours)[kReelCount]) {
  WindowCanvas& window = windowCanvas();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::Lights);
  LightsShown& shown = memory().lights;
  const std::vector<GfxRect>& drawnOver = damageOver(damage);
  bool painted = !damage.shown;
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    const uint32_t colour = colours[reel];
    const bool whole = !damage.shown || shown.colour[reel] != colour;
    for (const GfxRect& band : betLightBands(reel)) {
      if (whole) {
        fillRect(band, colour);
        painted = true;
        continue;
      }
      for (const GfxRect& rect : drawnOver) {
        GfxRect common;
        if (!intersect(band, rect, common)) continue;
        fillRect(common, colour);
        painted = true;
      }
    }
    shown.colour[reel] = colour;
  }
  // The band lies over the lights and is redrawn whole: it is only a few lines.
  const auto sides = centreBandSides();
  const bool bandDrawnOver = std::any_of(drawnOver.begin(), drawnOver.end(), [&](const GfxRect& rect) {
    GfxRect common;
    return std::any_of(sides.begin(), sides.end(), [&](const GfxRect& side) { return intersect(side, rect, common); });
  });
  if (painted || bandDrawnOver) drawCentreBand(nullptr);
  takeLayerPaint(window, WindowLayer::Lights);
  damage.shown = true;
  damage.rects.clear();
}

}  // namespace

void drawBetLights(GameState& state, GfxImage* target) {
  SceneTimers& t = timers();
  if (clockSeconds() - t.lightsToggledAt > 0.5) {
    t.lightsToggledAt = clockSeconds();
    t.lightsDark = !t.lightsDark;
  }
  uint32_t colours[kReelCount];
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    colours[reel] = reelLit(state.betLines, reel) && !t.lightsDark ? kLightGreen : kBlack;
  if (!target) {
    promise().reelsAndLights = false;
    drawBetLightsOnWindow(colours);
    return;
  }
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    drawThickFrame(target, kBetLightLeft + kReelStep * reel, kBetLightTop, kBetLightRight + kReelStep * reel,
                   kBetLightBottom, colours[reel]);
    drawCentreBand(target);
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
  for (const GfxRect& band : thickFrameBands(x1, y1, x2, y2))
    gfxBox(target, static_cast<float>(band.x1), static_cast<float>(band.y1), static_cast<float>(band.x2),
           static_cast<float>(band.y2), colour, GfxBoxStyle::Filled, false);
}

void drawTickerLine(GameState& state, GfxImage* target, const TickerLine& line) {
  if (target) {
    drawFontText(state.fontTitle, target, line.x, kTickerTop, line.text);
    return;
  }
  SceneTimers& t = timers();
  const bool taken = t.tickerTaken;
  t.tickerTaken = false;
  WindowCanvas& window = windowCanvas();
  LayerDamage& damage = layerDamage(window, WindowLayer::Ticker);
  if (!taken) releaseKeyedLayer(window, WindowLayer::Ticker);
  takeWindowDamage(window);
  // The same line still on the window is drawn again, over itself, only when
  // something was drawn over it.
  if (damage.shown) {
    const std::vector<GfxRect>& drawnOver = damageOver(damage);
    const bool touched = std::any_of(drawnOver.begin(), drawnOver.end(), [&](const GfxRect& rect) {
      GfxRect common;
      return std::any_of(damage.painted.begin(), damage.painted.end(),
                         [&](const GfxRect& glyph) { return intersect(rect, glyph, common); });
    });
    damage.rects.clear();
    if (!touched) return;
  }
  drawFontText(state.fontTitle, nullptr, line.x, kTickerTop, line.text);
  takeKeyedLayerPaint(window, WindowLayer::Ticker);
  if (!damage.painted.empty()) damage.bounds = boundsOf(damage.painted);
  damage.shown = true;
  memory().ticker = TickerShown{line.text, line.x, state.fontTitle.image};
}

void drawHelpCard(GameState& state, GfxImage* target) {
  SceneTimers& t = timers();
  const bool taken = !target && t.helpTaken;
  if (!target) t.helpTaken = false;
  if (!(taken ? t.helpShown : helpCardDue(state))) return;
  const float x = static_cast<float>(kHelpCard.x);
  const float y = static_cast<float>(kHelpCard.y);
  if (target) {
    gfxBlit(target, x, y, state.imgPayouts, nullptr, GfxBlitMode::Keyed);
    return;
  }
  // On the window the card stays from frame to frame, drawn again only over
  // what was drawn over it.
  WindowCanvas& window = windowCanvas();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::HelpCard);
  if (taken && damage.shown && memory().card == state.imgPayouts && helpCardKept(state)) {
    for (const GfxRect& rect : damageOver(damage)) {
      GfxRect part;
      if (!intersect(rect, damage.bounds, part)) continue;
      const GfxRect source{part.x1 - kHelpCard.x, part.y1 - kHelpCard.y, part.x2 - kHelpCard.x, part.y2 - kHelpCard.y,
                           false};
      gfxBlit(nullptr, static_cast<float>(part.x1), static_cast<float>(part.y1), state.imgPayouts, &source,
              GfxBlitMode::Keyed);
    }
  } else {
    gfxBlit(nullptr, x, y, state.imgPayouts, nullptr, GfxBlitMode::Keyed);
  }
  if (!helpCardKept(state) || !taken) {
    // Not kept: left for the next frame's clear and canvas like any drawing.
    takeLayerPaint(window, WindowLayer::HelpCard);
    damage.shown = false;
    return;
  }
  takeKeyedLayerPaint(window, WindowLayer::HelpCard);
  damage.shown = true;
  damage.rects.clear();
  memory().card = state.imgPayouts;
}
