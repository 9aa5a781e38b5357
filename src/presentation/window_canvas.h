// The window as the frames left it, and the layers drawn late in each frame:
// what the drawing operations wrote since, so a frame clears, copies the
// canvas and draws each layer again only where something changed or was
// drawn over. Internal to the scene composition.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gfx.h"
#include "presentation/machine_canvas.h"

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

// Accounts for what an update did to the canvas.
void noteCanvasChange(WindowCanvas& window, const MachineCanvas& cover, CanvasChange change);
// Fills with opaque black what the canvas leaves uncovered on the window,
// where it may not be black any more.
void clearWindowAroundMachine(WindowCanvas& window, const MachineCanvas& cover);
// Copies the canvas keyed onto the window where it may not be there any more.
void copyMachineCanvasToWindow(WindowCanvas& window, const MachineCanvas& cover);
