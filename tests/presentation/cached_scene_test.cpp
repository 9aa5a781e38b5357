// The frames the composer draws against the straightforward composition:
// clear everything, copy the machine onto the canvas and the canvas onto the
// frame, draw everything every time. On the window the composer draws only
// what was drawn over; every frame must match pixel for pixel, through both
// sign phases, blinking bet lights, reels that move, stand still or lie off
// the strip, a changing read-out and ticker, the banner, a help card that
// comes and goes over the reels and the lights, overlays that come, go and
// move over them, 200 dots, drawing between the layers and between frames,
// and a display that loses its pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/durations.h"
#include "game/machine_layout.h"
#include "game/pay_table.h"
#include "game/ticker_queue.h"
#include "platform/sdl/frame_scale.h"
#include "platform/testing/test_hooks.h"
#include "presentation/overlays.h"
#include "presentation/scene.h"
#include "presentation/test_support.h"
#include "presentation/ticker.h"

using namespace testsupport;

namespace {

constexpr double kNow = 5000.0;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int32_t kFrames = 20;

enum class Machine { Missing, WithHoles, OverTheHud };
// The help card: never, once until its time is up, or coming and going.
enum class Card { None, Once, ComesAndGoes };

struct CachedSceneCase {
  const char* name;
  Machine machine;
  bool banner;    // a win banner that expires during the run
  Card card;
  bool onWindow;  // drawn on the window (under the dummy driver), else on an image
  int32_t betLines;
  bool pixelsLost;  // the window is resized and back, its pixels gone, during the run
  bool overlays;    // the loop's overlays over the machine
};

void PrintTo(const CachedSceneCase& c, std::ostream* out) { *out << c.name; }

// Opaque cabinet with holes: a margin round the edge, the reel windows, a
// window in the right half of the sign area and, unless it covers it, the
// HUD opening; a few pixels cover the reel windows' edges.
void paintMachineWithHoles(GfxImage& machine, bool hudOpen) {
  for (int32_t y = 0; y < machine.height; ++y)
    for (int32_t x = 0; x < machine.width; ++x) {
      const bool margin = x < 60 || x >= 740 || y >= 590;
      const bool hud = x >= kHudOpening.x && x < kHudOpening.x + kHudOpening.width && y >= kHudOpening.y &&
                       y < kHudOpening.y + kHudOpening.height;
      const bool reels = x >= kReelLeft + 2 && x < kReelLeft + 4 * kReelStep + kReelWidth - 2 && y >= kReelTop + 2 &&
                         y < kReelTop + kReelHeight - 2 && (x - kReelLeft) % kReelStep < kReelWidth;
      const bool signWindow = x >= 420 && x < 600 && y >= 20 && y < 80;
      if (!margin && !(hud && hudOpen) && !reels && !signWindow)
        setPixel(machine, x, y, 0xFF000000u | uint32_t(x * 7 + y * 13));
    }
}

// Dots like the starfield's, over the machine as well as around it, some on
// half pixels.
std::vector<StarDot> dotsOf(int32_t frame) {
  std::vector<StarDot> dots;
  for (int32_t i = 0; i < 200; ++i)
    dots.push_back(StarDot{float((37 * i + 11 * frame) % 797) + (i % 3 == 0 ? 0.5f : 0.0f),
                           float((53 * i + 7 * frame) % 597), 0x00102030u * uint32_t(i % 5 + 1)});
  return dots;
}

// A line whose length changes, over the machine and around it, drawn
// between the bet lights and the ticker.
void drawStrayLine(GameState& state, GfxImage* target, int32_t n) {
  drawFontText(state.fontTitle, target, 300 - 4 * n, kTickerTop + 40, std::string(size_t(40 - 2 * n), char('A' + n)));
}

// Overlays as the loop passes them: win marks under the centre band on some
// reels, there half the time; a card over the reels and the lights, there a
// third of the time; keyed text moving across the reels and the lights' bands.
std::vector<Overlay> overlaysOf(const BitmapFont& font, int32_t n) {
  std::vector<Overlay> overlays(3);
  if (n % 6 < 3) {
    const uint32_t reels = 1u + uint32_t(n % 7) * 3u;
    const bool betReturned = n % 2 == 0;
    overlays[0].key.add(reels).add(betReturned);
    overlays[0].paint = [reels, betReturned](GfxImage* target) { drawWinMarks(target, reels, betReturned); };
  }
  if (n / 3 % 3 == 1) {
    CardText card{"A CARD", {"over the reels", "line " + std::to_string(n)}, "and the lights"};
    overlays[1].key.add(card.lines[1]);
    overlays[1].paint = [&font, card](GfxImage* target) { drawCard(target, font, kCardArea, card); };
  }
  if (n % 4 != 3) {
    const int32_t x = 150 + 37 * (n % 5);
    const std::string text = "MARK " + std::to_string(n % 3) + " OVER THE REELS";
    overlays[2].key.add(x).add(text);
    overlays[2].paint = [&font, x, text](GfxImage* target) { drawFontText(font, target, x, kBetLightTop + 60, text); };
  }
  return overlays;
}

size_t layerNamed(const std::string& name) {
  for (size_t layer = 0; layer < sceneLayerCount(); ++layer)
    if (sceneLayerName(layer) == name) return layer;
  ADD_FAILURE() << "no layer " << name;
  return 0;
}

struct CachedSceneFixture : ::testing::TestWithParam<CachedSceneCase> {
  GameState state;
  SceneComposer composer;
  GfxImage* frame = nullptr;
  GfxImage* expected = nullptr;
  GfxImage* plainCanvas = nullptr;  // the straightforward composition's canvas
  bool signVisible = false;
  double signToggledAt = 0.0;
  bool lightsDark = false;
  double lightsToggledAt = 0.0;
  Starfield* field = nullptr;  // where the dots come from when set, else dotsOf(frame)

  void SetUp() override {
    prepareSceneState(state, kNow);
    // The sign has key-colour pixels of its own: where the machine is opaque
    // behind them, each visible phase uncovers what the hidden one covered.
    for (int32_t y = 0; y < state.imgSign->height; ++y)
      for (int32_t x = 0; x < state.imgSign->width; ++x)
        setPixel(*state.imgSign, x, y, (x / 8 + y / 8) % 3 == 0 ? kKeyColour : 0xFF5151A0u + uint32_t(x));
    for (int32_t y = 0; y < state.imgPayouts->height; ++y)
      for (int32_t x = 0; x < state.imgPayouts->width; ++x)
        setPixel(*state.imgPayouts, x, y, x % 9 == 0 ? kKeyColour : 0xFF7070E0u);
    frame = gfxCreateImage(kScreenWidth, kScreenHeight);
    expected = gfxCreateImage(kScreenWidth, kScreenHeight);
    plainCanvas = gfxCreateImage(kScreenWidth, kScreenHeight);
  }
  void TearDown() override {
    testClearClock();
    for (GfxImage* image : {state.canvas, state.imgMachine, state.imgSign, state.imgReelStrip, state.imgHudPanel,
                            state.imgPayouts, frame, expected, plainCanvas})
      gfxDestroyImage(image);
    releaseFont(state.fontHud);
    releaseFont(state.fontWin);
    releaseFont(state.fontTitle);
  }

  void drawExpected(int32_t n) {
    fill(expected, kOpaqueBlack);
    for (const StarDot& dot : field ? starDots(*field) : dotsOf(n)) drawStarDot(expected, dot);
    if (clockSeconds() - signToggledAt > kSignBlinkSeconds) {
      signVisible = !signVisible;
      signToggledAt = clockSeconds();
    }
    gfxBlit(plainCanvas, 0.0f, 0.0f, state.imgMachine, nullptr, GfxBlitMode::Keyed);
    if (signVisible)
      gfxBlit(plainCanvas, float(kSignArea.x), float(kSignArea.y), state.imgSign, nullptr, GfxBlitMode::Opaque);
    paintHudPanel(state);
    gfxBlit(expected, float(kHudOpening.x), float(kHudOpening.y), state.imgHudPanel, nullptr, GfxBlitMode::Opaque);
    gfxBlit(expected, 0.0f, 0.0f, plainCanvas, nullptr, GfxBlitMode::Keyed);
    for (int32_t reel = 0; reel < 5; ++reel) drawReelWindow(state, expected, reel);
    if (clockSeconds() - lightsToggledAt > kBetLightsBlinkSeconds) {
      lightsDark = !lightsDark;
      lightsToggledAt = clockSeconds();
    }
    for (int32_t reel = 0; reel < 5; ++reel) {
      const bool lit = !lightsDark && state.betLines >= 1 && reel < countedReels(state.betLines);
      for (int32_t k = -3; k <= 3; ++k)
        gfxBox(expected, float(kBetLightLeft + kReelStep * reel + k), float(kBetLightTop + k),
               float(kBetLightRight + kReelStep * reel - k), float(kBetLightBottom - k), lit ? 0x0000FF00u : 0u,
               GfxBoxStyle::Outline, false);
    }
    gfxBox(expected, float(kCentreBandLeft), float(kCentreBandTop), float(kCentreBandRight),
           float(kCentreBandBottom), 0u, GfxBoxStyle::Outline, false);
    drawStrayLine(state, expected, n);
    drawTickerLine(state.fontTitle, expected, tickerLine(state));
    if (clockSeconds() - state.helpShownAt < kHelpCardSeconds)
      gfxBlit(expected, float(kHelpCard.x), float(kHelpCard.y), state.imgPayouts, nullptr, GfxBlitMode::Keyed);
    for (const Overlay& overlay : overlays(n))
      if (overlay.paint) overlay.paint(expected);
  }

  std::vector<Overlay> overlays(int32_t n) const {
    return GetParam().overlays ? overlaysOf(state.fontTitle, n) : std::vector<Overlay>{};
  }

  // The frame as the loop composes it, with the stray line between the
  // layers; on an image whatever it held before must not matter.
  void drawAsTheLoopDoes(int32_t n, GfxImage* target) {
    ManualField stars(dotsOf(n));
    const std::vector<Overlay> over = overlays(n);
    FramePlan plan = beginFrame(composer, state, field ? *field : stars.field, target, over);
    const size_t stray = layerNamed("ticker");
    for (size_t layer = 0; layer < layerCount(plan); ++layer) {
      if (layer == stray) drawStrayLine(state, target, n);
      drawLayer(plan, layer);
    }
    endFrame(plan);
  }

  // The window keeps its pixels from frame to frame, and what is drawn on it
  // between frames goes with the next one.
  std::vector<uint32_t> composed(int32_t n) {
    if (!GetParam().onWindow) {
      fill(frame, 0xFF00A000u + uint32_t(n));
      drawAsTheLoopDoes(n, frame);
      return frame->pixels;
    }
    if (GetParam().pixelsLost && n == kFrames / 2) loseWindowPixels();
    gfxLock();
    drawAsTheLoopDoes(n, nullptr);
    GfxImageInfo info;
    EXPECT_EQ(gfxImageInfo(nullptr, &info), 1);
    std::vector<uint32_t> out(info.pixels, info.pixels + size_t(info.width) * info.height);
    gfxUnlock(-1, -1);
    gfxBox(nullptr, float(20 * n), 30.0f, float(20 * n + 50), 500.0f, 0xFF123456u, GfxBoxStyle::Filled, false);
    return out;
  }

  // As a display that makes its buffer again: resized and back before the
  // next frame, and nothing of the frame left in it.
  static void loseWindowPixels() {
    testResizeWindow(kScreenWidth + 1, kScreenHeight);
    testResizeWindow(kScreenWidth, kScreenHeight);
    gfxLock();
    GfxImageInfo info;
    ASSERT_EQ(gfxImageInfo(nullptr, &info), 1);
    std::memset(info.pixels, 0, size_t(info.pitch) * info.height);
    gfxUnlock(-1, -1);
  }

  // Whether the help card is due in frame n: shown two frames of every five.
  void setCard(int32_t n) {
    if (GetParam().card == Card::ComesAndGoes) state.helpShownAt = n % 5 < 2 ? clockSeconds() : 0.0;
  }

  // The case's machine, bet, banner, card and messages.
  void prepareRun() {
    const CachedSceneCase& c = GetParam();
    if (c.machine != Machine::Missing) paintMachineWithHoles(*state.imgMachine, c.machine == Machine::WithHoles);
    state.betLines = c.betLines;
    if (c.banner) {
      state.bannerMode = 1;
      state.lastWin = 1000;
      state.bannerUntil = kNow + 1.7;
    }
    if (c.card == Card::Once) state.helpShownAt = kNow - 6.5;
    // Messages that change every few seconds, or the jackpot line.
    state.tickerDroppedAt = 0.0;
    if (c.banner) {
      tickerAppend(state, "Shown for three seconds");
      tickerAppend(state, "Then this one");
    }
  }

  // Frame n, through four sign phases, the banner's end and the card's.
  void advanceTo(int32_t n) {
    testSetClock(kNow + 0.3 * n);
    setCard(n);
    // The reels move on every third frame and stand still between; on some
    // frames one lies off the strip and is not painted whole.
    for (int32_t reel = 0; reel < 5; ++reel) state.reelPos[reel] = (53 * (n / 3) + 200 * reel) % 935;
    if (n % 5 == 4) state.reelPos[n % 3] = n % 2 ? -30 : 990;
    // The read-out and the jackpot change now and then.
    state.coins = 100 + n / 4;
    state.jackpot = 1000 + n / 3;
  }

  // What happens to the dots before frame n is drawn.
  virtual void moveStars(int32_t) {}

  void checkEveryFrame() {
    const CachedSceneCase& c = GetParam();
    prepareRun();
    if (c.onWindow) {
      ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
    }
    for (int32_t n = 0; n < kFrames; ++n) {
      advanceTo(n);
      moveStars(n);
      const int32_t bannerBefore = state.bannerMode;
      const std::string tickerBefore = state.tickerText;
      const double droppedBefore = state.tickerDroppedAt;
      drawExpected(n);
      // The rules' side, after the drawing: the banner expires, the ticker turns.
      if (clockSeconds() - state.bannerUntil > 0.0) state.bannerMode = 0;
      turnTicker(state);
      const int32_t bannerAfter = state.bannerMode;
      const std::string tickerAfter = state.tickerText;
      state.bannerMode = bannerBefore;
      state.tickerText = tickerBefore;
      state.tickerDroppedAt = droppedBefore;
      const std::vector<uint32_t> pixels = composed(n);
      ASSERT_EQ(state.bannerMode, bannerAfter) << c.name << " frame " << n;
      ASSERT_EQ(state.tickerText, tickerAfter) << c.name << " frame " << n;
      ASSERT_EQ(pixels.size(), expected->pixels.size());
      size_t differ = 0;
      for (size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != expected->pixels[i];
      ASSERT_EQ(differ, 0u) << c.name << " frame " << n << ", sign " << (signVisible ? "shown" : "hidden");
    }
    gfxCloseWindow();
  }
};

TEST_P(CachedSceneFixture, EveryFrameMatchesTheStraightforwardComposition) { checkEveryFrame(); }

INSTANTIATE_TEST_SUITE_P(
    Scenes, CachedSceneFixture,
    ::testing::Values(
        // name, machine, banner, card, on the window, bet lines, pixels lost, overlays
        CachedSceneCase{"machine with holes", Machine::WithHoles, false, Card::None, false, 0, false, false},
        CachedSceneCase{"machine with holes, banner and help card", Machine::WithHoles, true, Card::Once, false, 3,
                        false, false},
        CachedSceneCase{"missing machine picture", Machine::Missing, false, Card::None, false, 2, false, false},
        CachedSceneCase{"missing machine picture, banner and help card", Machine::Missing, true, Card::Once, false,
                        1, false, false},
        CachedSceneCase{"machine over the HUD, overlays", Machine::OverTheHud, false, Card::ComesAndGoes, false, 3,
                        false, true},
        CachedSceneCase{"window, machine with holes", Machine::WithHoles, false, Card::None, true, 0, false, false},
        CachedSceneCase{"window, machine with holes, bet 3", Machine::WithHoles, false, Card::None, true, 3, false,
                        false},
        CachedSceneCase{"window, machine with holes, banner and help card", Machine::WithHoles, true, Card::Once,
                        true, 3, false, false},
        CachedSceneCase{"window, help card coming and going over the reels and lights", Machine::WithHoles, false,
                        Card::ComesAndGoes, true, 3, false, false},
        CachedSceneCase{"window, overlays coming, going and moving over the reels and lights", Machine::WithHoles,
                        false, Card::None, true, 3, false, true},
        CachedSceneCase{"window, overlays and the help card", Machine::WithHoles, true, Card::ComesAndGoes, true, 2,
                        false, true},
        CachedSceneCase{"window, missing machine picture", Machine::Missing, false, Card::None, true, 2, false, false},
        CachedSceneCase{"window, missing machine picture, banner and help card", Machine::Missing, true, Card::Once,
                        true, 1, false, false},
        CachedSceneCase{"window, machine over the HUD", Machine::OverTheHud, false, Card::None, true, 3, false, false},
        CachedSceneCase{"window, machine over the HUD, banner and help card coming and going", Machine::OverTheHud,
                        true, Card::ComesAndGoes, true, 2, false, false},
        CachedSceneCase{"window, pixels lost half way", Machine::WithHoles, true, Card::ComesAndGoes, true, 3, true,
                        true}),
    [](const ::testing::TestParamInfo<CachedSceneCase>& info) { return std::to_string(info.index); });

// One field over the whole run, as the game's: it steps now and then and
// between its steps stands still while the sign, the lights, the reels and
// the cards change what hides its dots. The composer takes the dots again
// only when they moved or what hides them changed.
struct SteppedFieldFixture : CachedSceneFixture {
  ManualField stars{dotsOf(0)};
  void SetUp() override {
    CachedSceneFixture::SetUp();
    stepStarfieldOnce(stars.field);  // no drift yet: the dots stay, known to the composer from now on
    stars.field.angle = 1.2f;
    stars.field.speed = 10.0f;
    field = &stars.field;
  }
  void moveStars(int32_t n) override {
    if (n % 4 == 1) stepStarfieldOnce(stars.field);
  }
};

TEST_P(SteppedFieldFixture, EveryFrameMatchesTheStraightforwardComposition) { checkEveryFrame(); }

INSTANTIATE_TEST_SUITE_P(
    Scenes, SteppedFieldFixture,
    ::testing::Values(
        CachedSceneCase{"machine with holes, banner and help card", Machine::WithHoles, true, Card::Once, false, 3,
                        false, false},
        CachedSceneCase{"window, machine with holes, bet 3", Machine::WithHoles, false, Card::None, true, 3, false,
                        false},
        CachedSceneCase{"window, overlays and the help card", Machine::WithHoles, true, Card::ComesAndGoes, true, 2,
                        false, true},
        CachedSceneCase{"window, machine over the HUD", Machine::OverTheHud, false, Card::None, true, 3, false, false},
        CachedSceneCase{"window, pixels lost half way", Machine::WithHoles, true, Card::ComesAndGoes, true, 3, true,
                        true}),
    [](const ::testing::TestParamInfo<CachedSceneCase>& info) { return std::to_string(info.index); });

// A window that shows the frame scaled puts on the display again only what
// the drawing wrote since the last frame: every frame it shows, whatever the
// composer drew or left, must be the whole frame scaled. The rules' side
// between frames is left out: what is compared is the display.
struct ScaledWindowFixture : CachedSceneFixture {};

TEST_P(ScaledWindowFixture, EveryFrameShowsTheWholeFrameScaled) {
  prepareRun();
  ASSERT_EQ(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 1) << gfxWindowError();
  gfxSetWholeScaleSteps(false);
  testResizeWindow(1920, 1080);
  const FrameView view = fitFrame(kScreenWidth, kScreenHeight, 1920, 1080, FrameFit::AsLargeAsFits);
  const FrameScaler scaler = makeFrameScaler(kScreenWidth, kScreenHeight, view, 1920, 1080);
  std::vector<uint32_t> expectedShown(size_t(1920) * 1080);
  for (int32_t n = 0; n < kFrames; ++n) {
    advanceTo(n);
    const std::vector<uint32_t> pixels = composed(n);
    drawScaledFrame(scaler, pixels.data(), expectedShown.data(), 1920 * 4);
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> shown = testDisplayedPixels(&width, &height);
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != (expectedShown[i] & 0xFFFFFFu);
    ASSERT_EQ(differ, 0u) << GetParam().name << " frame " << n;
  }
  gfxSetWholeScaleSteps(true);
  gfxCloseWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ScaledWindowFixture,
    ::testing::Values(
        CachedSceneCase{"window, machine with holes, banner and help card", Machine::WithHoles, true, Card::Once,
                        true, 3, false, false},
        CachedSceneCase{"window, overlays and the help card", Machine::WithHoles, true, Card::ComesAndGoes, true, 2,
                        false, true},
        CachedSceneCase{"window, missing machine picture", Machine::Missing, false, Card::None, true, 2, false, false},
        CachedSceneCase{"window, machine over the HUD, banner and help card coming and going", Machine::OverTheHud,
                        true, Card::ComesAndGoes, true, 2, false, false}),
    [](const ::testing::TestParamInfo<CachedSceneCase>& info) { return std::to_string(info.index); });

}  // namespace
