// The small speaker drawn over the frame while the sound setting is shown.
#pragma once

#include <cstdint>

#include "platform/gfx.h"

// Where the mark goes: the frame's top-right corner, clear of the ticker.
constexpr int32_t kSpeakerMarkX = 742;
constexpr int32_t kSpeakerMarkY = 8;
constexpr int32_t kSpeakerMarkWidth = 50;
constexpr int32_t kSpeakerMarkHeight = 24;

// Draws the speaker with volume bars (volume of steps lit) on target, or
// crossed out in red when muted.
void drawSpeakerMark(GfxImage* target, int32_t volume, int32_t steps, bool muted);
