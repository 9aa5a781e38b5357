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

// The layers drawn late in a frame, in the order they are drawn: the HUD
// panel, the reels and the bet lights paint their areas whole; the ticker
// line and the help card are keyed. While a layer shows what it showed last,
// it is drawn again only where something was drawn over it since.
enum class WindowLayer { Hud, Reels, Lights, Ticker, HelpCard };
constexpr size_t kWindowLayerCount = 5;

// What was drawn over a layer, within its bounds, since it was last painted.
struct LayerDamage {
  GfxRect bounds;      // what the layer can paint
  bool shown = false;  // painted before, and rects holds everything drawn over it since
  std::vector<GfxRect> rects;
  // A keyed layer's own paint, kept from the clear and the canvas while it shows.
  std::vector<GfxRect> painted;
};

// The window as the frames left it, from the drawing operations' damage:
// outside pendingClear its uncovered pixels are still black, outside
// pendingCanvas its covered pixels still hold the canvas. So a frame clears
// and copies only what was drawn over since.
struct WindowCanvas {
  bool cleared = false;
  bool canvasShown = false;
  std::vector<GfxRect> pendingClear;
  std::vector<GfxRect> pendingCanvas;
  // Painted whole later in this frame: what was drawn inside one of them
  // needs no clearing or canvas there.
  std::vector<GfxRect> paintedOver;
  LayerDamage layers[kWindowLayerCount];
  // What the layers painted, for the next frame's clear and canvas only.
  std::vector<GfxRect> layersPainted;
};

// The layer's damage record.
LayerDamage& layerDamage(WindowCanvas& window, WindowLayer layer);
// Forgets everything the window held, keeping the layers' bounds.
void forgetWindow(WindowCanvas& window);
// What was drawn over the layer since it was last painted, each rectangle once.
const std::vector<GfxRect>& damageOver(LayerDamage& layer);
// Takes what a layer has just painted: damage to the layers drawn after it,
// and left for the next frame's clear and canvas.
void takeLayerPaint(WindowCanvas& window, WindowLayer layer);
// The same for a keyed layer, which keeps its paint from the clear and the canvas.
void takeKeyedLayerPaint(WindowCanvas& window, WindowLayer layer);
// Gives a keyed layer's paint to this frame's clear and canvas, for a frame
// it will not show in the same way; call it before the clear.
void releaseKeyedLayer(WindowCanvas& window, WindowLayer layer);
// Takes the window's damage, from anything but a layer, into the lists.
void takeWindowDamage(WindowCanvas& window);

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

// Accounts for what an update did to the canvas.
void noteCanvasChange(WindowCanvas& window, const MachineCanvas& cover, CanvasChange change);
// Fills with opaque black what the canvas leaves uncovered on the window,
// where it may not be black any more.
void clearWindowAroundMachine(WindowCanvas& window, const MachineCanvas& cover);
// Copies the canvas keyed onto the window where it may not be there any more.
void copyMachineCanvasToWindow(WindowCanvas& window, const MachineCanvas& cover);

// The window pixels a frame's end leaves under the canvas or under the areas
// painted over, in blocks of 4 x 4 pixels, one bit a block set when the whole
// block is hidden; small enough to stay in the cache between frames, and
// rebuilt only when the canvas or the areas change.
struct HiddenMask {
  bool built = false;
  const GfxImage* canvas = nullptr;
  bool signShown = false;
  std::vector<GfxRect> over;
  int32_t blocksWide = 0;
  int32_t blocksHigh = 0;
  int32_t words = 0;  // per row of blocks
  std::vector<uint64_t> bits;
};

// Brings mask to what cover covers and over paints over.
void updateHiddenMask(HiddenMask& mask, const MachineCanvas& cover, const std::vector<GfxRect>& over);
// True when every pixel of rect is known to be hidden.
bool maskHides(const HiddenMask& mask, const GfxRect& rect);
