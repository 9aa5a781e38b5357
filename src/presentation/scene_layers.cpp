/*
 * Draws the frame as a table of layers, each with functions that tell what it covers, what its
 * pixels depend on and how to paint it. judgeFrame must run first: it reads the clock, fills the
 * plan with light colours, help state and ticker line, and updates the canvas image that the
 * machine layer copies. A layer's key function then comes before its paint function, since the
 * stars are painted from the list their key function prepared. finishFrame closes the frame by
 * ending an expired banner and moving the ticker on. The composer in the plan carries the blink
 * phases, star list and panel content between frames.
 */
#include "presentation/scene_layers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/durations.h"
#include "game/machine_layout.h"
#include "game/pay_table.h"
#include "game/reels.h"
#include "game/symbols.h"
#include "platform/bitmap_font.h"
#include "platform/pixels.h"
#include "presentation/scene_areas.h"

namespace {

constexpr uint32_t kBlack = 0x00000000u;
constexpr uint32_t kHudYellow = 0xFFFF00u;
constexpr uint32_t kLightGreen = 0x0000FF00u;

// ---- Drawing inside a rectangle

void fillRect(GfxImage* target, const GfxRect& rect, uint32_t colour) {
  gfxBox(target, static_cast<float>(rect.x1), static_cast<float>(rect.y1), static_cast<float>(rect.x2),
         static_cast<float>(rect.y2), colour, GfxBoxStyle::Filled, false);
}

// The part of rect inside clip (all of it without one); false when none is.
bool within(const GfxRect& rect, const GfxRect* clip, GfxRect& part) {
  // part is set even without a clip, so callers can use it whenever the result is true. After a
  // false result it holds crossed corners and must not be drawn.
  part = rect;
  return !clip || intersect(rect, *clip, part);
}

void fillInside(GfxImage* target, const GfxRect& rect, uint32_t colour, const GfxRect* clip) {
  GfxRect part;
  if (within(rect, clip, part)) fillRect(target, part, colour);
}

// gfxBlit(target, x, y, source, &from, mode), only inside clip (everywhere
// without one): from is clamped to the source first, as gfxBlit clamps it.
void blitInside(GfxImage* target, int32_t x, int32_t y, const GfxImage* source, GfxRect from, GfxBlitMode mode,
                const GfxRect* clip) {
  if (!source) return;
  // A relative rectangle holds extents in x2 and y2, which are added to the first corner to give
  // the inclusive far corner.
  if (from.relative) from = GfxRect{from.x1, from.y1, from.x1 + from.x2, from.y1 + from.y2, false};
  from = GfxRect{std::max(std::min(from.x1, from.x2), 0), std::max(std::min(from.y1, from.y2), 0),
                 std::min(std::max(from.x1, from.x2), source->width - 1),
                 std::min(std::max(from.y1, from.y2), source->height - 1), false};
  if (from.x1 > from.x2 || from.y1 > from.y2) return;
  GfxRect part;
  // The destination takes its size from the clamped source but keeps x and y, so cutting off the
  // source's left or top does not shift the picture.
  if (!within(GfxRect{x, y, x + from.x2 - from.x1, y + from.y2 - from.y1, false}, clip, part)) return;
  // The clipped destination is mapped back into the source. With x 100, source columns 0 to 49 and
  // a clip of columns 120 to 130, part is 120 to 130 and piece is 20 to 30.
  const GfxRect piece{from.x1 + part.x1 - x, from.y1 + part.y1 - y, from.x1 + part.x2 - x, from.y1 + part.y2 - y,
                      false};
  gfxBlit(target, static_cast<float>(part.x1), static_cast<float>(part.y1), source, &piece, mode);
}

GfxRect wholeImage(const GfxImage& image) { return GfxRect{0, 0, image.width - 1, image.height - 1, false}; }

// ---- Black

void noKey(FramePlan&, int32_t, LayerKey&) {}

void paintBlack(FramePlan& plan, int32_t, const GfxRect* part) {
  GfxImageInfo info;
  if (!gfxImageInfo(plan.target, &info)) return;
  fillInside(plan.target, GfxRect{0, 0, info.width - 1, info.height - 1, false}, kOpaqueBlack, part);
}

// ---- Stars

void starsKey(FramePlan& plan, int32_t, LayerKey& key) {
  // The list and its key bytes are rebuilt only when the dots have moved or the mask has changed.
  // Version 0 always rebuilds, as no field made by createStarfield carries it.
  StarsTaken& taken = plan.composer.stars;
  const HiddenMask& hidden = plan.composer.hidden;
  const uint64_t version = starfieldVersion(plan.stars);
  if (version == 0 || version != taken.fieldVersion || hidden.revision != taken.maskRevision) {
    // The stored version is the one returned with the copy, not the one read above: the star
    // thread may step between the two calls, and the older number would not match these dots.
    taken.fieldVersion = takeStarDots(plan.stars, taken.all);
    taken.maskRevision = hidden.revision;
    taken.shown.clear();
    // Dots hidden by the mask stay out of the key, so a star moving entirely behind the hidden
    // area does not make the layer look changed.
    for (const StarDot& dot : taken.all)
      if (!maskHides(hidden, dotSquare(dot))) taken.shown.push_back(dot);
    taken.key.bytes.clear();
    taken.key.add(taken.shown);
  }
  key.bytes = taken.key.bytes;
}

// Uses the dots chosen by starsKey rather than the live field, so the drawing agrees with the key
// even if the star thread has stepped since.
void paintStars(FramePlan& plan, int32_t, const GfxRect*) {
  for (const StarDot& dot : plan.composer.stars.shown) drawStarDot(plan.target, dot);
}

// ---- HUD panel

// At least six digits with leading zeros; longer numbers are never cut.
std::string sixDigits(int32_t value) {
  // Widening before taking the magnitude keeps the lowest 32-bit value from overflowing. 42
  // becomes 000042, -42 becomes -000042 and 1234567 stays whole.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// The panel is copied opaquely, so its full image size can be claimed as covered.
void hudCover(const FramePlan& plan, int32_t, std::vector<GfxRect>& cover) {
  if (const GfxImage* panel = plan.state.imgHudPanel)
    cover.push_back(GfxRect{kHudOpening.x, kHudOpening.y, kHudOpening.x + panel->width - 1,
                            kHudOpening.y + panel->height - 1, false});
}

void hudKey(FramePlan& plan, int32_t, LayerKey& key) {
  const GameState& s = plan.state;
  key.add(s.imgHudPanel).add(s.fontHud.image).add(s.fontWin.image).add(s.fontTitle.image);
  key.add(s.bannerMode).add(s.coins).add(s.bet).add(s.lastWin);
}

void paintHud(FramePlan& plan, int32_t, const GfxRect* part) {
  GameState& state = plan.state;
  LayerKey content;
  hudKey(plan, 0, content);
  // The panel image is redrawn only when its content differs from what it last held. A frame that
  // paints this layer in several parts therefore draws the text at most once and then just copies.
  if (!(plan.composer.panelHolds == content)) {
    paintHudPanel(state);
    plan.composer.panelHolds = content;
  }
  if (state.imgHudPanel)
    blitInside(plan.target, kHudOpening.x, kHudOpening.y, state.imgHudPanel, wholeImage(*state.imgHudPanel),
               GfxBlitMode::Opaque, part);
}

// ---- Machine

void machineKey(FramePlan& plan, int32_t, LayerKey& key) {
  // The sign's blink phase is not in this key. A phase change reaches the caller through the
  // CanvasChange that judgeFrame returns.
  key.add(plan.state.canvas).add(plan.state.imgMachine).add(plan.state.imgSign);
}

// A part where the canvas is all key colour is left alone: the keyed copy
// would write nothing there.
void paintMachine(FramePlan& plan, int32_t, const GfxRect* part) {
  const GfxImage* canvas = plan.state.canvas;
  if (part && !canvasShowsIn(plan.composer.hidden, *part)) return;
  if (canvas) blitInside(plan.target, 0, 0, canvas, wholeImage(*canvas), GfxBlitMode::Keyed, part);
}

// ---- Reels

// A reel whose position lies on a full strip paints its whole window.
bool reelOnStrip(const GameState& state, int32_t reel) {
  // The height must match exactly because drawReelWindow wraps at kStripHeight. A narrower strip
  // or a position outside it could leave window pixels unpainted, so the reel must not claim them
  // as covered.
  const GfxImage* strip = state.imgReelStrip;
  const int32_t first = state.reelPos[reel];
  return strip && strip->width >= kReelWidth && strip->height == kStripHeight && first >= 0 && first < kStripHeight;
}

// Claims just the pieces that paintReel writes when it draws whole. The strips under the lights
// are claimed by lightsCover instead.
void reelCover(const FramePlan& plan, int32_t reel, std::vector<GfxRect>& cover) {
  if (reelOnStrip(plan.state, reel))
    cover.insert(cover.end(), reelShownParts(reel).begin(), reelShownParts(reel).end());
}

void reelKey(FramePlan& plan, int32_t reel, LayerKey& key) {
  key.add(plan.state.imgReelStrip).add(plan.state.reelPos[reel]);
}

// A reel on the strip leaves to the bet lights what they paint over it.
void paintReel(FramePlan& plan, int32_t reel, const GfxRect* part) {
  // A given part is drawn as asked, lights area included, so the lights must be painted over that
  // same part afterwards. Off the strip no cover is claimed and the window is drawn in one go.
  if (part || !reelOnStrip(plan.state, reel)) {
    drawReelWindow(plan.state, plan.target, reel, part);
    return;
  }
  for (const GfxRect& shown : reelShownParts(reel)) drawReelWindow(plan.state, plan.target, reel, &shown);
}

// ---- Bet lights

// Reels lit for each betLines value: 3, 4 or 5 from the left.
bool reelLit(int32_t betLines, int32_t reel) {
  // A value outside 1 to kMaxBet lights no reel.
  if (betLines < 1 || betLines > kMaxBet) return false;
  return reel < countedReels(betLines);
}

void lightsCover(const FramePlan&, int32_t, std::vector<GfxRect>& cover) {
  static const std::vector<GfxRect> lights = betLightsCover();
  cover.insert(cover.end(), lights.begin(), lights.end());
}

// Keys the final colours, not the blink phase. With no reel lit both phases are black, so a blink
// leaves the key unchanged.
void lightsKey(FramePlan& plan, int32_t, LayerKey& key) {
  for (uint32_t colour : plan.lightColours) key.add(colour);
}

// The thick frames' bands, then the centre band's outline over them.
void paintLights(FramePlan& plan, int32_t, const GfxRect* part) {
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    for (const GfxRect& band : betLightBands(reel)) fillInside(plan.target, band, plan.lightColours[reel], part);
  for (const GfxRect& side : centreBandSides()) fillInside(plan.target, side, kBlack, part);
}

// ---- Ticker

void tickerKey(FramePlan& plan, int32_t, LayerKey& key) {
  key.add(plan.ticker.text).add(plan.ticker.x).add(plan.state.fontTitle.image);
}

void paintTicker(FramePlan& plan, int32_t, const GfxRect*) {
  drawTickerLine(plan.state.fontTitle, plan.target, plan.ticker);
}

// ---- Help card

void cardKey(FramePlan& plan, int32_t, LayerKey& key) {
  key.add(plan.helpShown);
  // The image counts only while the card is shown; replacing it while hidden changes no pixel.
  if (plan.helpShown) key.add(plan.state.imgPayouts);
}

void paintCard(FramePlan& plan, int32_t, const GfxRect* part) {
  const GfxImage* card = plan.state.imgPayouts;
  if (plan.helpShown && card)
    blitInside(plan.target, kHelpCard.x, kHelpCard.y, card, wholeImage(*card), GfxBlitMode::Keyed, part);
}

// Drawn in parts: a layer of blits and boxes, which can be cut to a rectangle.
constexpr bool kParts = true;

// Row order is drawing order, so moving a row changes what lies on top. The index is the reel
// number from 0, while the names count from 1. The machine and help card have no cover because a
// keyed copy can leave pixels untouched. Stars and ticker are marked false since their paint
// functions ignore the part they are given.
const SceneLayer kLayers[] = {
    {"black", 0, nullptr, noKey, paintBlack, true},
    {"stars", 0, nullptr, starsKey, paintStars, false},
    {"HUD panel", 0, hudCover, hudKey, paintHud, kParts},
    {"machine", 0, nullptr, machineKey, paintMachine, true},
    {"reel 1", 0, reelCover, reelKey, paintReel, kParts},
    {"reel 2", 1, reelCover, reelKey, paintReel, kParts},
    {"reel 3", 2, reelCover, reelKey, paintReel, kParts},
    {"reel 4", 3, reelCover, reelKey, paintReel, kParts},
    {"reel 5", 4, reelCover, reelKey, paintReel, kParts},
    {"bet lights", 0, lightsCover, lightsKey, paintLights, kParts},
    {"ticker", 0, nullptr, tickerKey, paintTicker, false},
    {"help card", 0, nullptr, cardKey, paintCard, kParts},
};

}  // namespace

// layer is not checked and must be below sceneLayerCount().
const SceneLayer& sceneLayer(size_t layer) { return kLayers[layer]; }

size_t sceneLayerCount() { return std::size(kLayers); }

const char* sceneLayerName(size_t layer) { return kLayers[layer].name; }

CanvasChange judgeFrame(FramePlan& plan) {
  SceneComposer& c = plan.composer;
  GameState& state = plan.state;
  const double now = clockSeconds();
  // On the first frame the sign switches on and the lights go dark.
  if (now - c.signToggledAt > kSignBlinkSeconds) {
    c.signVisible = !c.signVisible;
    c.signToggledAt = now;
  }
  if (now - c.lightsToggledAt > kBetLightsBlinkSeconds) {
    c.lightsDark = !c.lightsDark;
    c.lightsToggledAt = now;
  }
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    plan.lightColours[reel] = reelLit(state.betLines, reel) && !c.lightsDark ? kLightGreen : kBlack;
  plan.helpShown = now - state.helpShownAt < kHelpCardSeconds;
  plan.ticker = tickerLine(state);

  // The canvas: the machine keyed onto it, then the sign opaquely when shown.
  CanvasHolds holds{state.canvas, state.imgMachine, state.imgSign, c.signVisible};
  const bool sameImages = c.canvas.canvas == holds.canvas && c.canvas.machine == holds.machine &&
                          c.canvas.sign == holds.sign && holds.canvas;
  // Nothing is drawn when the canvas already holds these images in this sign phase, which is the
  // case on frames between two blinks.
  if (!holds.canvas || (sameImages && c.canvas.signShown == holds.signShown)) return CanvasChange{};
  GfxImage* canvas = state.canvas;
  const GfxImage* sign = state.imgSign;
  // Without a sign the width and height count as 0, which gives an empty rectangle that intersect
  // rejects.
  const GfxRect signArea{kSignArea.x, kSignArea.y, kSignArea.x + (sign ? sign->width : 0) - 1,
                         kSignArea.y + (sign ? sign->height : 0) - 1, false};
  CanvasChange change{true, wholeImage(*canvas)};
  if (sameImages) {
    // A new phase: outside the sign area the canvas already holds the machine.
    change.area = signArea;
    GfxRect inside;
    // The machine sits at the canvas origin, so one rectangle serves as both source and
    // destination. It is cut to the canvas first to keep the two aligned if the sign reaches past
    // an edge.
    if (intersect(signArea, wholeImage(*canvas), inside))
      gfxBlit(canvas, static_cast<float>(inside.x1), static_cast<float>(inside.y1), state.imgMachine, &inside,
              GfxBlitMode::Keyed);
  } else {
    gfxBlit(canvas, 0.0f, 0.0f, state.imgMachine, nullptr, GfxBlitMode::Keyed);
  }
  if (holds.signShown)
    gfxBlit(canvas, static_cast<float>(kSignArea.x), static_cast<float>(kSignArea.y), sign, nullptr,
            GfxBlitMode::Opaque);
  // Recorded once the drawing is done, so the next frame compares against what the canvas really
  // holds.
  c.canvas = holds;
  return change;
}

void finishFrame(FramePlan& plan) {
  // After the drawing, so the banner is still seen on the frame it expires.
  if (clockSeconds() - plan.state.bannerUntil > 0.0) plan.state.bannerMode = 0;
  turnTicker(plan.state);
}

void paintHudPanel(GameState& state) {
  GfxImage* panel = state.imgHudPanel;
  // Clears the old text first. A bannerMode other than 0 or 1 leaves the panel black.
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
    // Each further character starts the amount one step more to the left, so a longer amount grows
    // leftwards from kBannerAmountX.
    drawFontText(state.fontWin, panel, kBannerAmountX - kBannerAmountStep * static_cast<int32_t>(amount.size()),
                 kHudSecondLineY, amount);
  }
}

// Copies the window's rows from the strip starting at reelPos, in two pieces when they run past
// its end. With a strip of 100 rows, a window of 30 and position 80, rows 80 to 99 fill the top 20
// and rows 0 to 9 follow at offset 20. The first copy relies on blitInside to clamp it at the
// strip's last row.
void drawReelWindow(GameState& state, GfxImage* target, int32_t reel, const GfxRect* clip) {
  const int32_t first = state.reelPos[reel];
  const int32_t x = kReelLeft + kReelStep * reel;
  blitInside(target, x, kReelTop, state.imgReelStrip, GfxRect{0, first, kReelWidth, kReelHeight - 1, true},
             GfxBlitMode::Opaque, clip);
  // The strip wraps: rows past the last one continue from row 0.
  if (first + kReelHeight - 1 >= kStripHeight)
    blitInside(target, x, kReelTop + kStripHeight - first, state.imgReelStrip,
               GfxRect{0, 0, kReelWidth, first + kReelHeight - 1 - kStripHeight, true}, GfxBlitMode::Opaque, clip);
}
