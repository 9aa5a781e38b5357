#include "presentation/scene.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/durations.h"
#include "game/machine_layout.h"
#include "game/reels.h"
#include "game/symbols.h"
#include "platform/bitmap_font.h"
#include "presentation/hidden_mask.h"
#include "presentation/machine_canvas.h"
#include "presentation/scene_areas.h"
#include "presentation/scene_memory.h"
#include "presentation/window_canvas.h"

namespace {

constexpr uint32_t kHudYellow = 0xFFFF00u;
constexpr uint32_t kBlack = 0x00000000u;

// The sign shows for about a second and hides for about a second; on the
// first frame it switches on.
void updateSignPhase(SceneTimers& t) {
  if (clockSeconds() - t.signToggledAt > kSignBlinkSeconds) {
    t.signVisible = !t.signVisible;
    t.signToggledAt = clockSeconds();
  }
}

// The machine keyed onto the canvas, then the sign when visible; the canvas
// is never cleared, so where the machine is key it keeps an earlier sign.
void refreshCanvas(GameState& state) {
  MachineCanvas& cover = sceneCanvas();
  const CanvasChange change = updateMachineCanvas(cover, state.canvas, state.imgMachine, state.imgSign, kSignArea.x,
                                                  kSignArea.y, sceneTimers().signVisible);
  noteCanvasChange(sceneWindow(), cover, change);
}

// At least six digits with leading zeros; longer numbers are never cut.
std::string sixDigits(int32_t value) {
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

bool sameTicker(const TickerShown& shown, const TickerLine& line, const GameState& state) {
  return shown.text == line.text && shown.x == line.x && shown.font == state.fontTitle.image;
}

bool helpCardDue(const GameState& state) { return clockSeconds() - state.helpShownAt < kHelpCardSeconds; }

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

SceneMemory& sceneMemory() {
  static SceneMemory kept = freshMemory();
  return kept;
}

bool reelOnStrip(const GameState& state, int32_t reel) {
  const GfxImage* strip = state.imgReelStrip;
  const int32_t first = state.reelPos[reel];
  return strip && strip->width >= kReelWidth && strip->height == kStripHeight && first >= 0 && first < kStripHeight;
}

void resetSceneTimers() { sceneMemory() = freshMemory(); }

void expectReelsAndLights(const GameState& state) {
  WindowCanvas& window = sceneWindow();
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
  const MachineCanvas& cover = sceneCanvas();
  const GfxImage* panel = state.imgHudPanel;
  FramePromise& promised = framePromise();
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
    SceneTimers& t = sceneTimers();
    updateSignPhase(t);
    t.signPhaseTaken = true;
    // The card's showing too, so what it leaves goes to this clear.
    t.helpShown = helpCardDue(state);
    t.helpTaken = true;
    if (!t.helpShown || sceneMemory().card != state.imgPayouts || !helpCardKept(state))
      releaseKeyedLayer(sceneWindow(), WindowLayer::HelpCard);
    // Nothing between here and the ticker changes its line.
    t.tickerTaken = true;
    if (!sameTicker(sceneMemory().ticker, tickerLine(state), state))
      releaseKeyedLayer(sceneWindow(), WindowLayer::Ticker);
    refreshCanvas(state);
    clearWindowAroundMachine(sceneWindow(), sceneCanvas());
    updateHiddenMask(sceneMemory().hidden, sceneCanvas(), sceneWindow().paintedOver);
    framePromise().hiddenKnown = true;
    return;
  }
  const MachineCanvas& cover = sceneCanvas();
  if (machineCanvasOf(cover, state.canvas, state.imgMachine, state.imgSign))
    clearAroundMachineCanvasAnyPhase(cover, target);
  else
    clearAroundMachineCanvas(MachineCanvas{}, target);
}

bool hiddenUnderScene(const GfxRect& rect) {
  return framePromise().hiddenKnown && maskHides(sceneMemory().hidden, rect);
}

void drawScene(GameState& state, GfxImage* target) {
  framePromise().hiddenKnown = false;
  SceneTimers& t = sceneTimers();
  if (!t.signPhaseTaken) updateSignPhase(t);
  t.signPhaseTaken = false;
  refreshCanvas(state);
  drawHudPanel(state, target);
  const MachineCanvas& cover = sceneCanvas();
  if (!cover.built) return;
  if (target)
    copyMachineCanvas(cover, target);
  else
    copyMachineCanvasToWindow(sceneWindow(), cover);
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
    drawFontText(state.fontTitle, panel, kBannerTitleX, kBannerTitleY, kWinBannerTitle);
    const std::string amount = winBannerAmount(state.lastWin);
    drawFontText(state.fontWin, panel, kBannerAmountX - kBannerAmountStep * static_cast<int32_t>(amount.size()),
                 kHudSecondLineY, amount);
  }
  HudShown& hud = sceneMemory().hud;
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
  WindowCanvas& window = sceneWindow();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::Hud);
  HudShown& hud = sceneMemory().hud;
  const HudContent content = hudContent(state);
  if (damage.shown && hud.onWindow && hud.window == content && hud.onPanel && hud.panel == content) {
    const GfxRect opening = windowRect(kHudOpening);
    forPartsDrawnOver(damageOver(damage), opening, [&](const GfxRect& part) {
      const GfxRect onPanel{part.x1 - opening.x1, part.y1 - opening.y1, part.x2 - opening.x1, part.y2 - opening.y1,
                            false};
      blitHudPanel(state, nullptr, &onPanel);
    });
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
  if (!target && framePromise().hudOnTop) {
    framePromise().hudOnTop = false;
    drawHudPanelOnTop(state);
  } else {
    paintHudPanel(state);
    blitHudPanel(state, target, nullptr);
    if (!target) {
      sceneMemory().hud.onWindow = false;
      layerDamage(sceneWindow(), WindowLayer::Hud).shown = false;
    }
  }
  // After the drawing, so the banner is still seen on the frame it expires.
  if (clockSeconds() - state.bannerUntil > 0.0) state.bannerMode = 0;
}

void drawTickerLine(GameState& state, GfxImage* target, const TickerLine& line) {
  if (target) {
    drawFontText(state.fontTitle, target, line.x, kTickerTop, line.text);
    return;
  }
  SceneTimers& t = sceneTimers();
  const bool taken = t.tickerTaken;
  t.tickerTaken = false;
  WindowCanvas& window = sceneWindow();
  LayerDamage& damage = layerDamage(window, WindowLayer::Ticker);
  if (!taken) releaseKeyedLayer(window, WindowLayer::Ticker);
  takeWindowDamage(window);
  // The same line still on the window is drawn again, over itself, only when
  // something was drawn over it.
  if (damage.shown) {
    const bool touched = anyMeet(damageOver(damage), damage.painted);
    damage.rects.clear();
    if (!touched) return;
  }
  drawFontText(state.fontTitle, nullptr, line.x, kTickerTop, line.text);
  takeKeyedLayerPaint(window, WindowLayer::Ticker);
  if (!damage.painted.empty()) damage.bounds = boundsOf(damage.painted);
  damage.shown = true;
  sceneMemory().ticker = TickerShown{line.text, line.x, state.fontTitle.image};
}

void drawHelpCard(GameState& state, GfxImage* target) {
  SceneTimers& t = sceneTimers();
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
  WindowCanvas& window = sceneWindow();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::HelpCard);
  if (taken && damage.shown && sceneMemory().card == state.imgPayouts && helpCardKept(state)) {
    forPartsDrawnOver(damageOver(damage), damage.bounds, [&](const GfxRect& part) {
      const GfxRect source{part.x1 - kHelpCard.x, part.y1 - kHelpCard.y, part.x2 - kHelpCard.x, part.y2 - kHelpCard.y,
                           false};
      gfxBlit(nullptr, static_cast<float>(part.x1), static_cast<float>(part.y1), state.imgPayouts, &source,
              GfxBlitMode::Keyed);
    });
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
  sceneMemory().card = state.imgPayouts;
}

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
