// The machine's canvas (machine picture plus sign) kept from frame to frame:
// it changes only when the sign's blink phase does, so the copies onto it run
// only then, and what it covers is remembered as runs of pixels. Internal to
// the scene composition.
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
  // are drawn (resetSceneTimers drops the record when they are).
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
  std::vector<PixelRun> uncovered;
  // Where each row's runs begin in covered and uncovered (height + 1 entries).
  std::vector<size_t> coveredRows;
  std::vector<size_t> uncoveredRows;
  GfxRect signArea;  // inclusive corners
};

// What an update did to the canvas.
enum class CanvasChange { None, SignPhase, Rebuilt };

// Brings canvas to what the machine keyed onto it, then the sign opaquely
// when signVisible, leave it: the copies run only when the phase or the
// images differ from the last call. A new phase changes only the sign area.
CanvasChange updateMachineCanvas(MachineCanvas& cover, GfxImage* canvas, const GfxImage* machine,
                                 const GfxImage* sign, int32_t signX, int32_t signY, bool signVisible);
// True when the canvas covers any pixel of rect.
bool canvasCoversAny(const MachineCanvas& cover, const GfxRect& rect);
// True when cover was taken from these images.
bool machineCanvasOf(const MachineCanvas& cover, const GfxImage* canvas, const GfxImage* machine,
                     const GfxImage* sign);
// Copies the canvas keyed onto target at (0, 0); with rects, only inside them.
void copyMachineCanvas(const MachineCanvas& cover, GfxImage* target, const std::vector<GfxRect>* rects = nullptr);
// Fills with opaque black every pixel of target the canvas leaves uncovered
// (all of it before the first canvas); with rects, only inside them.
void clearAroundMachineCanvas(const MachineCanvas& cover, GfxImage* target,
                              const std::vector<GfxRect>* rects = nullptr);
// The same, and the whole sign area, which the next blink phase may uncover.
void clearAroundMachineCanvasAnyPhase(const MachineCanvas& cover, GfxImage* target);
