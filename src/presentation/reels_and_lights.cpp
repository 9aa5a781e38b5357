// The reels and the bet lights, on an image or on the window.
#include <algorithm>
#include <vector>

#include "game/durations.h"
#include "game/machine_layout.h"
#include "game/pay_table.h"
#include "game/symbols.h"
#include "presentation/scene.h"
#include "presentation/scene_areas.h"
#include "presentation/scene_memory.h"

namespace {

constexpr uint32_t kLightGreen = 0x0000FF00u;
constexpr uint32_t kBlack = 0x00000000u;

// Reels lit for each betLines value: 3, 4 or 5 from the left.
bool reelLit(int32_t betLines, int32_t reel) {
  if (betLines < 1 || betLines > kMaxBet) return false;
  return reel < countedReels(betLines);
}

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
  WindowCanvas& window = sceneWindow();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::Reels);
  ReelsShown& shown = sceneMemory().reels;
  const std::vector<GfxRect>& drawnOver = damageOver(damage);
  for (int32_t reel = 0; reel < kReelCount; ++reel) {
    if (!reelOnStrip(state, reel)) {
      drawReelWindow(state, nullptr, reel);
      continue;
    }
    // What the lights paint later in the frame is left to them.
    const std::vector<GfxRect> whole{reelRect(reel)};
    const std::vector<GfxRect>& parts = framePromise().reelsAndLights ? reelShownParts(reel) : whole;
    const bool still =
        damage.shown && shown.strip == state.imgReelStrip && shown.reelPos[reel] == state.reelPos[reel];
    for (const GfxRect& part : parts) {
      if (!still) {
        paintReelPart(state, reel, part);
        continue;
      }
      // A reel that has not moved repaints only what was drawn over it.
      forPartsDrawnOver(drawnOver, part, [&](const GfxRect& common) { paintReelPart(state, reel, common); });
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
  WindowCanvas& window = sceneWindow();
  takeWindowDamage(window);
  LayerDamage& damage = layerDamage(window, WindowLayer::Lights);
  LightsShown& shown = sceneMemory().lights;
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
      forPartsDrawnOver(drawnOver, band, [&](const GfxRect& common) {
        fillRect(common, colour);
        painted = true;
      });
    }
    shown.colour[reel] = colour;
  }
  // The band lies over the lights and is redrawn whole: it is only a few lines.
  if (painted || anyMeet(drawnOver, centreBandSides())) drawCentreBand(nullptr);
  takeLayerPaint(window, WindowLayer::Lights);
  damage.shown = true;
  damage.rects.clear();
}

}  // namespace

void drawBetLights(GameState& state, GfxImage* target) {
  SceneTimers& t = sceneTimers();
  if (clockSeconds() - t.lightsToggledAt > kBetLightsBlinkSeconds) {
    t.lightsToggledAt = clockSeconds();
    t.lightsDark = !t.lightsDark;
  }
  uint32_t colours[kReelCount];
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    colours[reel] = reelLit(state.betLines, reel) && !t.lightsDark ? kLightGreen : kBlack;
  if (!target) {
    framePromise().reelsAndLights = false;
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
