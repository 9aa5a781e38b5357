// The window's drawing surface as the drawing operations see it. Internal to
// the platform layer.
#pragma once

#include "platform/gfx.h"

// The 800 x 600 surface behind target nullptr, or nullptr while no window is open.
GfxImage* windowSurface();
// First pixel of an image, rows of width pixels. The window surface's pixels
// may live in the display's own buffer rather than in its pixels vector.
uint32_t* imagePixels(GfxImage& image);
const uint32_t* imagePixels(const GfxImage& image);
// Records that the drawing operations wrote the inclusive rectangle
// (x1, y1)..(x2, y2) of image, already clipped; only the window's count.
void noteImageWritten(const GfxImage& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2);
