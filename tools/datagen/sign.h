// The marquee sign above the reels.
#pragma once

#include "raster.h"

// 445 x 72, fully opaque; lit is the sign's bright phase, unlit the picture
// the machine shows behind it while the sign is off.
Raster renderSign(bool lit);
