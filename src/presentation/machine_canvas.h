// The machine's canvas (machine picture plus sign) kept from frame to frame:
// it changes only when the sign's blink phase does, so the copies onto it run
// only then, and what it covers on the window is remembered as runs of
// pixels. Internal to the scene composition.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx.h"

// A run of pixels on one row.
struct PixelRun {
  int32_t row = 0;
  int32_t x = 0;
  int32_t length = 0;
};

struct MachineCanvas {
  // The images the runs were taken from; they are not changed while frames
  // are drawn (drop the record with resetMachineCanvas when they are).
  const GfxImage* canvas = nullptr;
  const GfxImage* machine = nullptr;
  const GfxImage* sign = nullptr;
  bool built = false;
  bool signShown = false;
  int32_t width = 0;
  int32_t height = 0;
  // The canvas as a keyed copy writes it: alpha 0 where it covers.
  std::vector<uint32_t> keyed;
  std::vector<PixelRun> covered;
  // What the background must fill: the rest, and the whole sign area, which
  // the next blink phase may uncover.
  std::vector<PixelRun> uncovered;
};

// Brings canvas to what the machine keyed onto it, then the sign opaquely
// when signVisible, leave it: the copies run only when the phase or the
// images differ from the last call.
void updateMachineCanvas(MachineCanvas& cover, GfxImage* canvas, const GfxImage* machine, const GfxImage* sign,
                         int32_t signX, int32_t signY, bool signVisible);
// True when cover was taken from these images.
bool machineCanvasOf(const MachineCanvas& cover, const GfxImage* canvas, const GfxImage* machine,
                     const GfxImage* sign);
// Copies the canvas keyed onto target at (0, 0).
void copyMachineCanvas(const MachineCanvas& cover, GfxImage* target);
// Fills with opaque black every pixel of target the canvas may leave
// uncovered on the next frame (all of it before the first canvas).
void clearAroundMachineCanvas(const MachineCanvas& cover, GfxImage* target);
// Forgets the canvas: the next update copies again.
void resetMachineCanvas(MachineCanvas& cover);
