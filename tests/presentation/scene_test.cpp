/*
 * Composes frames of the slot machine into an 800 x 600 image at a clock the test sets, then reads
 * pixels and text back to check what was drawn where. The fixture fills the pictures with flat
 * colours and the reel strip with its own coordinates, so a pixel on the target tells which
 * picture, row and column it came from. Blinking lights, the sign and the banner depend on earlier
 * frames through the composer and the game state, so the order of clock changes and compose calls
 * matters. The last test sends the same frame to a real window surface.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/test_hooks.h"
#include "game/machine_layout.h"
#include "game/symbols.h"
#include "presentation/scene.h"
#include "presentation/scene_areas.h"
#include "presentation/test_support.h"

using namespace testsupport;

namespace {

// A pixel that still holds this value after a draw was not written by it.
constexpr uint32_t kUntouched = 0x00ABCDEFu;
// The bare frame around the drawn parts. It differs from the 0u of the panel and of dark frames
// only in the top byte, so exact comparisons tell the two blacks apart.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr double kNow = 5000.0;

// A game record with the scene's images, code fonts and an 800 x 600 image
// standing in for the window. The machine picture is all key colour, so the
// HUD panel shows through it.
struct SceneFixture : ::testing::Test {
  GameState state;
  SceneComposer composer;
  GfxImage* target = nullptr;

  // The strip colour is row << 8 | column, so the column has to stay below 256 or it would run
  // into the row.
  void SetUp() override {
    prepareSceneState(state, kNow);
    // Each strip pixel names its own row and column.
    for (int32_t y = 0; y < kStripHeight; ++y)
      for (int32_t x = 0; x < kSymbolHeight; ++x) setPixel(*state.imgReelStrip, x, y, 0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
    // The pictures are opaque here, but the tests expect them on the target with a zero top byte:
    // 0xFF5151A0 arrives as 0x005151A0.
    fill(state.imgSign, 0xFF5151A0u);
    fill(state.imgPayouts, 0xFF7070E0u);
    // One transparent pixel in the card's top left corner, so the help card test can see that key
    // colour is skipped.
    setPixel(*state.imgPayouts, 0, 0, kKeyColour);
    target = gfxCreateImage(kScreenWidth, kScreenHeight);
    fill(target, kUntouched);
  }
  void TearDown() override {
    testClearClock();
    for (GfxImage* image : {state.canvas, state.imgMachine, state.imgSign, state.imgReelStrip, state.imgHudPanel,
                            state.imgPayouts, target})
      gfxDestroyImage(image);
    releaseFont(state.fontHud);
    releaseFont(state.fontWin);
    releaseFont(state.fontTitle);
  }
  uint32_t at(int32_t x, int32_t y) const { return pixelAt(*target, x, y); }
  // One frame on target, without dots.
  void compose(GfxImage* on) {
    // An empty dot list keeps stars out of the frame, where they would disturb the exact pixel
    // comparisons.
    ManualField none({});
    composeFrame(composer, state, none.field, on);
  }
  void compose() { compose(target); }
  // Text on the HUD panel, read at panel coordinates on the target.
  std::string panelText(int32_t x, int32_t y, size_t length) const {
    return readFramedText(*target, kHudOpening.x + x, kHudOpening.y + y, length, 0);
  }
};

TEST_F(SceneFixture, ReadOutShowsCoinsBetAndHelpInYellow) {
  state.coins = 10;
  state.bet = 2;
  compose();
  EXPECT_EQ(panelText(kHudCoinsX, kHudFirstLineY, 12), framed("Coins 000010"));
  EXPECT_EQ(panelText(kHudBetX, kHudFirstLineY, 5), framed("Bet 2"));
  EXPECT_EQ(panelText(kHudHelpX, kHudSecondLineY, 18), framed("Press F12 for Help"));
  // 'C' = 0x43: bits 0, 1 and 6 lit in column 0 of its cell.
  const PixelRect& hud = kHudOpening;
  // Row 0 of the glyph is lit and row 2 is not, because bit 2 of 0x43 is clear.
  EXPECT_EQ(at(hud.x + kHudCoinsX, hud.y + kHudFirstLineY), 0x00FFFF00u);
  EXPECT_EQ(at(hud.x + kHudCoinsX, hud.y + kHudFirstLineY + 2), 0u);
  // The panel covers the opening and is black where no text is.
  const int32_t right = hud.x + hud.width - 1, bottom = hud.y + hud.height - 1;
  EXPECT_EQ(at(hud.x, hud.y), 0u);
  EXPECT_EQ(at(right, bottom), 0u);
  EXPECT_EQ(at(hud.x - 1, hud.y), kOpaqueBlack);
  EXPECT_EQ(at(right + 1, bottom), kOpaqueBlack);
  EXPECT_EQ(at(right, bottom + 1), kOpaqueBlack);
}

TEST_F(SceneFixture, CoinReadOutPadsToSixDigitsAndNeverCuts) {
  // 999999 just fills the six digits, and the last value is the largest an int32_t holds, with ten
  // digits. Reading text.size() characters would reveal a number cut at six.
  const std::pair<int32_t, std::string> cases[] = {
      {0, "Coins 000000"}, {999999, "Coins 999999"}, {1234567, "Coins 1234567"}, {2147483647, "Coins 2147483647"}};
  for (const auto& [coins, text] : cases) {
    state.coins = coins;
    compose();
    EXPECT_EQ(panelText(kHudCoinsX, kHudFirstLineY, text.size()), framed(text)) << coins;
  }
  state.bet = 3;
  compose();
  EXPECT_EQ(panelText(kHudBetX, kHudFirstLineY, 5), framed("Bet 3"));
}

TEST_F(SceneFixture, WinBannerIsCentredByItsLength) {
  const std::pair<int32_t, std::string> cases[] = {{5, "5 Coins!"}, {1000, "1000 Coins!"}, {123456, "123456 Coins!"}};
  for (const auto& [win, text] : cases) {
    state.bannerMode = 1;
    state.bannerUntil = kNow + 5.0;
    state.lastWin = win;
    compose();
    EXPECT_EQ(panelText(kBannerTitleX, kBannerTitleY, 8), framed("You Won!")) << win;
    // The amount starts one step further left for each character: 8 steps for "5 Coins!", 11 for
    // "1000 Coins!" and 13 for "123456 Coins!".
    const int32_t x = kBannerAmountX - kBannerAmountStep * static_cast<int32_t>(text.size());
    EXPECT_EQ(panelText(x, kHudSecondLineY, text.size()), framed(text)) << win;
    EXPECT_EQ(panelText(kHudCoinsX, kHudFirstLineY, 12), "______________") << "no read-out under the banner";
  }
  // The banner font is not recoloured: the glyph sheet's own white.
  EXPECT_EQ(at(kHudOpening.x + kBannerTitleX, kHudOpening.y + kBannerTitleY), 0x00FFFFFFu);
}

TEST_F(SceneFixture, BannerExpiresAfterTheFrameThatPassesItsTime) {
  state.bannerMode = 1;
  state.lastWin = 5;
  state.bannerUntil = kNow + 5.0;
  // At exactly bannerUntil the banner stays on. Just past it the frame still draws the banner and
  // only then resets the mode, so the read-out returns one frame later.
  testSetClock(kNow + 5.0);
  compose();
  EXPECT_EQ(state.bannerMode, 1);
  testSetClock(kNow + 5.001);
  compose();
  EXPECT_EQ(panelText(kBannerTitleX, kBannerTitleY, 8), framed("You Won!"));
  EXPECT_EQ(state.bannerMode, 0);
  compose();
  EXPECT_EQ(panelText(kHudCoinsX, kHudFirstLineY, 12), framed("Coins 000010"));
}

TEST_F(SceneFixture, OtherBannerModesLeaveThePanelBlackAndAreReset) {
  // A mode other than 1 puts no text on the panel, neither banner nor read-out, and lasts for a
  // single frame.
  state.bannerMode = 2;
  compose();
  const PixelRect& hud = kHudOpening;
  for (int32_t y = hud.y; y < hud.y + hud.height; y += 5)
    for (int32_t x = hud.x; x < hud.x + hud.width; x += 3) ASSERT_EQ(at(x, y), 0u) << x << "," << y;
  EXPECT_EQ(state.bannerMode, 0);
}

TEST_F(SceneFixture, SignBlinksAndStaysWhereTheMachineIsTransparent) {
  // Machine opaque over the left half of the sign, transparent over the rest.
  const PixelRect& sign = kSignArea;
  for (int32_t y = sign.y; y < sign.y + sign.height; ++y)
    for (int32_t x = sign.x; x < 400; ++x) setPixel(*state.imgMachine, x, y, 0xFF204060u);
  compose();  // the first frame switches the sign on
  EXPECT_EQ(at(sign.x, sign.y), 0x005151A0u);
  EXPECT_EQ(at(sign.x + sign.width - 1, sign.y + sign.height - 1), 0x005151A0u);
  EXPECT_EQ(at(sign.x - 1, sign.y), kOpaqueBlack);
  testSetClock(kNow + 1.0);
  // Clearing the target means a sign pixel found afterwards was drawn by this frame and not left
  // over from the one before.
  fill(target, kUntouched);
  compose();
  EXPECT_EQ(at(300, 50), 0x005151A0u) << "still in its visible second";
  testSetClock(kNow + 1.01);
  fill(target, kUntouched);
  compose();
  // The machine picture is opaque up to x = 399, so x = 300 shows the machine once the sign is
  // off. At x = 500 it is key colour and leaves the sign from earlier frames standing on the
  // canvas.
  EXPECT_EQ(at(300, 50), 0x00204060u) << "hidden behind the opaque machine";
  EXPECT_EQ(at(500, 50), 0x005151A0u) << "canvas keeps the sign where the machine is key";
  // Another 1.01 seconds after the frame that hid the sign, so it turns visible again.
  testSetClock(kNow + 2.02);
  compose();
  EXPECT_EQ(at(300, 50), 0x005151A0u);
}

// A reel and the strip row that appears at the top of its window.
struct ReelCase {
  int32_t reel;
  int32_t position;
};

TEST_F(SceneFixture, ReelWindowShows241RowsWrappingPastTheLastOne) {
  // The window shows 241 rows of a 935-row strip. From 694 the last row shown is 694 + 240 = 934,
  // the end of the strip; from 695 it is 935, which wraps to row 0.
  for (const ReelCase c : {ReelCase{0, 0}, ReelCase{1, 694}, ReelCase{2, 695}, ReelCase{3, kTopRestPosition}, ReelCase{4, 300}}) {
    fill(target, kUntouched);
    state.reelPos[c.reel] = c.position;
    drawReelWindow(state, target, c.reel);
    const int32_t left = kReelLeft + kReelStep * c.reel;
    for (int32_t k = 0; k < kReelHeight; ++k) {
      const uint32_t row = static_cast<uint32_t>((c.position + k) % kStripHeight);
      for (int32_t x : {0, kReelWidth / 2, kReelWidth - 1})
        ASSERT_EQ(rgb(at(left + x, kReelTop + k)), row << 8 | uint32_t(x)) << "pos " << c.position << " row " << k;
    }
    // The columns and rows directly around the window must stay untouched, also when the strip
    // wraps.
    for (int32_t x : {left - 1, left + kReelWidth}) EXPECT_EQ(at(x, kReelTop + 40), kUntouched) << c.position;
    EXPECT_EQ(at(left, kReelTop - 1), kUntouched) << c.position;
    EXPECT_EQ(at(left, kReelTop + kReelHeight), kUntouched) << c.position;
  }
  // A frame draws all five from their own positions.
  compose();
  // The expected row is not wrapped, so this holds only while each position set above plus 40
  // stays below kStripHeight.
  for (int32_t i = 0; i < kReelCount; ++i)
    EXPECT_EQ(rgb(at(kReelLeft + kReelStep * i + 40, kReelTop + 40)), uint32_t(state.reelPos[i] + 40) << 8 | 40u);
}

// The bet lights are drawn as four bands a frame: pixel for pixel the seven
// nested outlines from 3 outside to 3 inside the rectangle.
TEST_F(SceneFixture, ThickFrameBandsAreSevenNestedOutlines) {
  const auto drawBands = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    for (const GfxRect& band : thickFrameBands(x1, y1, x2, y2))
      gfxBox(target, float(band.x1), float(band.y1), float(band.x2), float(band.y2), colour, GfxBoxStyle::Filled,
             false);
  };
  drawBands(20, 30, 60, 80, 0x00112233u);
  // With the left edge at 20 the band covers columns 17 to 23, so 16 and 24 below must be
  // untouched. The right and bottom edges mirror this, and (64, 84) lies just past the outer
  // corner (63, 83).
  for (int32_t k = -3; k <= 3; ++k) {
    EXPECT_EQ(at(20 + k, 50), 0x00112233u) << k;
    EXPECT_EQ(at(60 - k, 50), 0x00112233u) << k;
    EXPECT_EQ(at(40, 30 + k), 0x00112233u) << k;
    EXPECT_EQ(at(40, 80 - k), 0x00112233u) << k;
  }
  EXPECT_EQ(at(16, 50), kUntouched);
  EXPECT_EQ(at(24, 50), kUntouched);
  EXPECT_EQ(at(40, 55), kUntouched);
  EXPECT_EQ(at(64, 84), kUntouched);

  struct Rect {
    int32_t x1, y1, x2, y2;
  };
  // The first rectangle is so small that only pixel (14, 14) stays open between the bands. The
  // other two run over the edges of the image, where bands and outlines have to be clipped alike.
  std::vector<Rect> rects = {{10, 10, 18, 18}, {-2, -5, 799, 601}, {795, 590, 830, 640}};
  for (int32_t reel = 0; reel < kReelCount; ++reel)
    rects.push_back({kBetLightLeft + kReelStep * reel, kBetLightTop, kBetLightRight + kReelStep * reel, kBetLightBottom});
  GfxImage* expected = gfxCreateImage(kScreenWidth, kScreenHeight);
  for (const Rect& r : rects) {
    fill(target, kUntouched);
    fill(expected, kUntouched);
    drawBands(r.x1, r.y1, r.x2, r.y2, 0x00FF00u);
    // Builds the reference from outside in: k = -3 grows the rectangle by three pixels on each
    // side, k = 3 shrinks it by three.
    for (int32_t k = -3; k <= 3; ++k)
      gfxBox(expected, float(r.x1 + k), float(r.y1 + k), float(r.x2 - k), float(r.y2 - k), 0x00FF00u,
             GfxBoxStyle::Outline, false);
    // Comparing the whole images also catches pixels drawn outside the frame.
    EXPECT_TRUE(target->pixels == expected->pixels) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
  }
  gfxDestroyImage(expected);
}

TEST_F(SceneFixture, BetLightsFollowBetLinesAndBlink) {
  // Indexed by the number of bet lines: one line lights reels 0 to 2, two add reel 3, and three
  // add reel 4.
  const int32_t litCount[] = {0, 3, 4, 5};
  for (int32_t lines = 0; lines <= 3; ++lines) {
    for (bool lit : {false, true}) {
      // A new composer forgets the blink phase of the previous round, so each round starts from
      // the same dark first frame.
      composer = SceneComposer{};
      state.betLines = lines;
      testSetClock(kNow);
      compose();  // the first frame turns dark
      if (lit) {
        testSetClock(kNow + 0.5);
        compose();
        testSetClock(kNow + 0.51);
        compose();
      }
      for (int32_t i = 0; i < 5; ++i) {
        // Dark frames are painted black, not left out: the band reads 0u, while one pixel further
        // out the background is kOpaqueBlack.
        const uint32_t expected = lit && i < litCount[lines] ? 0x0000FF00u : 0u;
        const int32_t x = kBetLightLeft + kReelStep * i, right = kBetLightRight + kReelStep * i;
        const int32_t y = kBetLightTop + 40;
        EXPECT_EQ(at(x - 3, kBetLightTop - 3), expected) << lines << " lit " << lit << " reel " << i;
        EXPECT_EQ(at(x + 3, y), expected) << lines << " lit " << lit << " reel " << i;
        EXPECT_EQ(at(right + 3, kBetLightBottom + 3), expected) << lines << " lit " << lit << " reel " << i;
        EXPECT_EQ(at(x - 4, y), kOpaqueBlack);
        // The expected row is simply the distance from kReelTop, which holds only while the reels
        // stand at position 0.
        EXPECT_EQ(rgb(at(x + 4, y)), uint32_t(y - kReelTop) << 8 | 4u) << "the reel inside the frame";
      }
      // The centre band is drawn over the frames and the reels, outline only.
      const int32_t bandMiddleY = (kCentreBandTop + kCentreBandBottom) / 2;
      EXPECT_EQ(at(kCentreBandLeft, kCentreBandTop), 0u);
      EXPECT_EQ(at(kCentreBandRight, kCentreBandBottom), 0u);
      EXPECT_EQ(at(400, kCentreBandTop), 0u);
      // x = 400 is 40 columns into reel 2, whose left edge is at 360, so the reel must show
      // through the middle of the band.
      EXPECT_EQ(rgb(at(400, bandMiddleY)), uint32_t(bandMiddleY - kReelTop) << 8 | 40u);
      EXPECT_EQ(at(kCentreBandRight + 5, bandMiddleY), kOpaqueBlack);
    }
  }
}

TEST_F(SceneFixture, HelpCardShowsForEightSecondsAfterTheKey) {
  GfxImage* bare = gfxCreateImage(kScreenWidth, kScreenHeight);
  // The reference frame without the card. It is composed before helpShownAt is set, at the same
  // clock as the frames below, so the card is the only difference expected between them.
  compose(bare);
  // The card is still up 7.99 seconds after the key and gone at exactly 8.
  const std::pair<double, bool> cases[] = {
      {0.0, false}, {kNow, true}, {kNow - 7.99, true}, {kNow - 8.0, false}, {kNow - 100.0, false}};
  for (const auto& [shownAt, visible] : cases) {
    state.helpShownAt = shownAt;
    compose();
    const PixelRect& card = kHelpCard;
    size_t differ = 0;
    for (int32_t y = 0; y < kScreenHeight; ++y)
      for (int32_t x = 0; x < kScreenWidth; ++x) {
        const bool onCard = x >= card.x && x < card.x + card.width && y >= card.y && y < card.y + card.height &&
                            !(x == card.x && y == card.y);  // keyed there
        // Counts wrong pixels over the whole screen, so a card that is misplaced or spills over
        // its area fails as well as a missing one.
        differ += at(x, y) != (visible && onCard ? 0x007070E0u : pixelAt(*bare, x, y));
      }
    EXPECT_EQ(differ, 0u) << shownAt;
  }
  gfxDestroyImage(bare);
}

// The same frame drawn on the real window surface under the dummy driver.
TEST_F(SceneFixture, DrawsOnTheWindowSurface) {
  // Without a window the reads below would have nothing to look at, so a failed opening ends the
  // test.
  ASSERT_NE(gfxOpenWindow(800, 600, 32, 1, false, true, 0), 0) << gfxWindowError();
  state.reelPos[2] = 850;
  state.betLines = 3;
  // A null target sends the frame to the window.
  const GfxImage window = drawOnWindow([&] { compose(nullptr); });
  ASSERT_EQ(window.width, 800);
  EXPECT_EQ(readFramedText(window, 260, 519, 12, 0), framed("Coins 000010"));
  // Row 170 is 10 below the reel top at 160, which gives strip row 850 + 10 = 860. At 95 below it
  // is 945, which wraps past 935 rows to 10.
  EXPECT_EQ(rgb(pixelAt(window, 360 + 5, 170)), 860u << 8 | 5u);
  EXPECT_EQ(rgb(pixelAt(window, 360 + 5, 160 + 95)), 10u << 8 | 5u);
  // The outer corner of the first bet light, three pixels outside (160, 160).
  EXPECT_EQ(rgb(pixelAt(window, 157, 157)), 0u) << "first frame is dark";
}

}  // namespace
