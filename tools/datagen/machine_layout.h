// Where the game draws over the machine picture, and the picture's own
// areas that must line up with it.
#pragma once

#include <cstdint>

struct PixelRect {
  int x, y, width, height;
};

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Drawn by the game over the picture.
constexpr PixelRect kSignArea = {177, 14, 445, 72};
constexpr PixelRect kHudOpening = {240, 512, 318, 56};
constexpr int kReelLeft = 160;
constexpr int kReelStep = 100;
constexpr int kReelTop = 160;
constexpr int kReelWidth = 85;
constexpr int kReelHeight = 241;
constexpr PixelRect kBetLightsArea = {157, 157, 492, 247};  // outer edge of all five frames
constexpr int kButtonX[4] = {148, 290, 432, 572};
constexpr int kButtonY = 425;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 30;
constexpr int kTickerTop = 95;

// The dark glass behind the ticker line; the title font's edges blend into
// this colour.
constexpr uint32_t kTickerBackground = 0x0C0A10;
constexpr PixelRect kTickerStrip = {128, 92, 544, 34};
