// Showing the fixed-size frame in a window of any size: the largest whole
// scale that fits, centred with black bars; below 1x a smooth shrink. Pure
// arithmetic and pixel copies, no backend. Internal to the platform layer.
#pragma once

#include <cstdint>

// Where the frame lands in the window.
struct FrameView {
  int32_t x = 0;  // top-left of the shown frame in window pixels
  int32_t y = 0;
  int32_t width = 0;  // shown size
  int32_t height = 0;
  int32_t scale = 1;  // whole-number scale; 0 when the window is smaller than the frame
};

// The view of a frameWidth x frameHeight frame in a windowWidth x windowHeight
// window: whole scale (at least 1) when the frame fits, else the largest
// size of the frame's proportions that fits (scale 0).
FrameView fitFrame(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight);
// Frame pixel under window pixel (windowX, windowY); false outside the view.
bool windowToFrame(const FrameView& view, int32_t frameWidth, int32_t frameHeight, int32_t windowX,
                   int32_t windowY, int32_t& frameX, int32_t& frameY);
// Writes the frame blown up by view.scale (>= 1) at the view's place into
// the window's pixels (dstPitch bytes a row), and black around it.
void drawScaledFrame(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, const FrameView& view,
                     uint32_t* window, int32_t windowWidth, int32_t windowHeight, int32_t dstPitch);
