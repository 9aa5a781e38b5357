// Where everything sits on the screen: what the game draws over the machine
// picture and the picture's own areas that must line up with it (the buttons
// are in buttons.h). The game, the data generator and the tests read it here.
#pragma once

#include <cstdint>

struct PixelRect {
  int32_t x, y, width, height;
};

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

// The lit sign, blinking over the picture.
constexpr PixelRect kSignArea = {177, 14, 445, 72};

// The coin and bet read-out or the win banner, drawn on a panel of this size.
constexpr PixelRect kHudOpening = {240, 512, 318, 56};
// Text positions inside the panel.
constexpr int32_t kHudCoinsX = 20;
constexpr int32_t kHudBetX = 240;
constexpr int32_t kHudFirstLineY = 7;
constexpr int32_t kHudHelpX = 70;
constexpr int32_t kHudSecondLineY = 30;
constexpr int32_t kBannerTitleX = 100;
constexpr int32_t kBannerTitleY = 0;
// The amount line starts at kBannerAmountX - kBannerAmountStep x its length.
constexpr int32_t kBannerAmountX = 169;
constexpr int32_t kBannerAmountStep = 5;

// Reel window i shows kReelWindowRows strip rows at (kReelLeft + kReelStep i, kReelTop).
constexpr int32_t kReelLeft = 160;
constexpr int32_t kReelStep = 100;
constexpr int32_t kReelTop = 160;
constexpr int32_t kReelWidth = 85;
constexpr int32_t kReelHeight = 241;

// Bet light i: a thick frame on the rectangle from (kBetLightLeft + kReelStep i,
// kBetLightTop) to (kBetLightRight + kReelStep i, kBetLightBottom).
constexpr int32_t kBetLightLeft = 160;
constexpr int32_t kBetLightTop = 160;
constexpr int32_t kBetLightRight = 245;
constexpr int32_t kBetLightBottom = 400;
constexpr PixelRect kBetLightsArea = {157, 157, 492, 247};  // outer edge of all five frames
// The centre band's outline, corner to corner.
constexpr int32_t kCentreBandLeft = 160;
constexpr int32_t kCentreBandTop = 284;
constexpr int32_t kCentreBandRight = 644;
constexpr int32_t kCentreBandBottom = 294;

// The ticker line: text centred on kTickerCentreX as if every glyph were
// kTickerGlyphWidth pixels wide.
constexpr int32_t kTickerTop = 95;
constexpr int32_t kTickerCentreX = 400;
constexpr int32_t kTickerGlyphWidth = 14;
// The dark glass behind the ticker line; the title font's edges blend into
// this colour.
constexpr uint32_t kTickerBackground = 0x0C0A10;
constexpr PixelRect kTickerStrip = {128, 92, 544, 34};

// The pay-table card, shown for a while after the help key.
constexpr PixelRect kHelpCard = {500, 40, 300, 500};
