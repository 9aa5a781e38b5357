/*
 * Draws a framed speaker symbol from small boxes, followed by either a red cross or a row of
 * volume bars.
 */
#include "presentation/speaker_mark.h"

namespace {

constexpr uint32_t kPlate = 0xFF202020u;
constexpr uint32_t kRim = 0xFFC89A28u;
constexpr uint32_t kSpeaker = 0xFFF0E0B0u;
constexpr uint32_t kLit = 0xFF20E040u;
constexpr uint32_t kUnlit = 0xFF404040u;
constexpr uint32_t kMuted = 0xFFE01818u;

// The far corner is passed as an extent and is inclusive, hence the minus one: width 4 fills x to
// x + 3.
void box(GfxImage* target, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, bool filled = true) {
  gfxBox(target, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width - 1),
         static_cast<float>(height - 1), colour, filled ? GfxBoxStyle::Filled : GfxBoxStyle::Outline, true);
}

}  // namespace

void drawSpeakerMark(GfxImage* target, int32_t volume, int32_t steps, bool muted) {
  const int32_t x = kSpeakerMarkX, y = kSpeakerMarkY;
  box(target, x, y, kSpeakerMarkWidth, kSpeakerMarkHeight, kPlate);
  box(target, x, y, kSpeakerMarkWidth, kSpeakerMarkHeight, kRim, false);
  // Speaker: a small magnet and a cone widening to the right.
  box(target, x + 4, y + 9, 4, 6, kSpeaker);
  // Each column starts one row higher and is two rows taller, from rows 8 to 15 up to rows 4 to
  // 19, so the cone stays centred on the magnet.
  for (int32_t i = 0; i < 5; ++i) box(target, x + 8 + i, y + 8 - i, 1, 8 + 2 * i, kSpeaker);
  if (muted) {
    for (int32_t i = 0; i < 12; ++i) {
      box(target, x + 22 + 2 * i, y + 6 + i, 3, 2, kMuted);
      box(target, x + 22 + 2 * i, y + 17 - i, 3, 2, kMuted);
    }
    return;
  }
  // One bar a step, rising like a volume wedge.
  for (int32_t i = 0; i < steps; ++i) {
    // With 10 steps the heights run from 3 to 15. Ten bars end at x + 48, just inside the rim.
    const int32_t height = 3 + (i * 14) / steps;
    box(target, x + 20 + 3 * i, y + 19 - height, 2, height, i < volume ? kLit : kUnlit);
  }
}
