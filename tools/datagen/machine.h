// The slot-machine cabinet, 800 x 600, key colour around it.
#pragma once

#include "raster.h"

Raster renderMachine();
