// The window's drawing surface as the drawing operations see it. Internal to
// the platform layer.
#pragma once

#include "platform/gfx.h"

// The 800 x 600 surface behind target nullptr, or nullptr while no window is open.
GfxImage* windowSurface();
