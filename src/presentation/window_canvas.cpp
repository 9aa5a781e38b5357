/*
 * Tracks which window rectangles were drawn over, so a frame repeats the black clear and the
 * canvas copy only there. Damage taken from the window goes to the layers and to two pending
 * lists, which the clear and then the copy use up. The flags cleared, canvasShown and shown tell
 * whether the matching list is complete; while one is false, its list cannot stand in for a full
 * redraw. Keyed layers hold back their own paint until it is released, which has to happen before
 * the clear.
 */
#include "presentation/window_canvas.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// More rectangles than this are not worth keeping apart.
constexpr size_t kPendingLimit = 1024;

// Too many rectangles drop the list and its flag together, so the next clear or copy does the
// whole window: 1000 pending plus 24 are kept, plus 25 are not.
void addPending(std::vector<GfxRect>& pending, bool& valid, const std::vector<GfxRect>& rects) {
  if (pending.size() + rects.size() > kPendingLimit) {
    pending.clear();
    valid = false;
    return;
  }
  pending.insert(pending.end(), rects.begin(), rects.end());
}

bool inside(const GfxRect& inner, const GfxRect& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}

// Edges count: rectangles that only share a coordinate, such as x2 = 10 and x1 = 10, overlap.
bool overlap(const GfxRect& a, const GfxRect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Keeps for the layer what lies over it; a layer that was never shown needs
// nothing kept.
void addLayerDamage(LayerDamage& layer, const std::vector<GfxRect>& rects) {
  if (!layer.shown) return;
  for (const GfxRect& rect : rects) {
    if (!overlap(rect, layer.bounds)) continue;
    if (layer.rects.size() >= kPendingLimit) {
      layer.rects.clear();
      // With the list dropped, shown must fall too, or the layer would pass for intact.
      layer.shown = false;
      return;
    }
    layer.rects.push_back(rect);
  }
}

void addDamageToLayers(WindowCanvas& window, const std::vector<GfxRect>& rects) {
  for (LayerDamage& layer : window.layers) addLayerDamage(layer, rects);
}

void hideLayers(WindowCanvas& window) {
  for (LayerDamage& layer : window.layers) {
    layer.shown = false;
    layer.rects.clear();
  }
}

}  // namespace

LayerDamage& layerDamage(WindowCanvas& window, WindowLayer layer) {
  return window.layers[static_cast<size_t>(layer)];
}

// Sorting brings equal rectangles together, because unique drops only neighbours. Rectangles that
// merely overlap all stay. The result is the layer's own list, so later damage changes it.
const std::vector<GfxRect>& damageOver(LayerDamage& layer) {
  const auto key = [](const GfxRect& r) { return std::make_tuple(r.y1, r.x1, r.y2, r.x2); };
  std::sort(layer.rects.begin(), layer.rects.end(), [&](const GfxRect& a, const GfxRect& b) { return key(a) < key(b); });
  layer.rects.erase(std::unique(layer.rects.begin(), layer.rects.end(),
                                [&](const GfxRect& a, const GfxRect& b) { return key(a) == key(b); }),
                    layer.rects.end());
  return layer.rects;
}

void forgetWindow(WindowCanvas& window) {
  WindowCanvas fresh;
  for (size_t i = 0; i < kWindowLayerCount; ++i) fresh.layers[i].bounds = window.layers[i].bounds;
  window = std::move(fresh);
}

namespace {

// Leaves for the clear and the canvas what a layer will not paint over.
void leavePending(WindowCanvas& window, std::vector<GfxRect>& damage) {
  damage.erase(std::remove_if(damage.begin(), damage.end(),
                              [&](const GfxRect& rect) {
                                // One painted area must hold the whole rectangle; one that
                                // straddles two areas stays pending.
                                return std::any_of(window.paintedOver.begin(), window.paintedOver.end(),
                                                   [&](const GfxRect& over) { return inside(rect, over); });
                              }),
               damage.end());
  addPending(window.pendingClear, window.cleared, damage);
  addPending(window.pendingCanvas, window.canvasShown, damage);
}

}  // namespace

void takeWindowDamage(WindowCanvas& window) {
  std::vector<GfxRect> damage;
  gfxTakeWindowDamage(damage);
  // The layers come first, since leavePending removes rectangles from damage that the layers still
  // have to hear of.
  addDamageToLayers(window, damage);
  leavePending(window, damage);
}

namespace {

// What a layer painted, as damage to the layers drawn after it.
std::vector<GfxRect> takePaint(WindowCanvas& window, WindowLayer layer) {
  std::vector<GfxRect> painted;
  gfxTakeWindowDamage(painted);
  // Starts after the layer itself: paint from Reels reaches Lights, Ticker and HelpCard, not Hud
  // or Reels.
  for (size_t i = static_cast<size_t>(layer) + 1; i < kWindowLayerCount; ++i)
    addLayerDamage(window.layers[i], painted);
  return painted;
}

}  // namespace

void takeLayerPaint(WindowCanvas& window, WindowLayer layer) {
  const std::vector<GfxRect> painted = takePaint(window, layer);
  window.layersPainted.insert(window.layersPainted.end(), painted.begin(), painted.end());
}

void takeKeyedLayerPaint(WindowCanvas& window, WindowLayer layer) {
  const std::vector<GfxRect> painted = takePaint(window, layer);
  // This paint stays out of the pending lists, so neither clear nor copy wipes it. Skipping
  // rectangles already covered keeps the list from growing when the same spot is redrawn.
  std::vector<GfxRect>& kept = layerDamage(window, layer).painted;
  for (const GfxRect& rect : painted)
    if (std::none_of(kept.begin(), kept.end(), [&](const GfxRect& old) { return inside(rect, old); }))
      kept.push_back(rect);
}

void releaseKeyedLayer(WindowCanvas& window, WindowLayer layer) {
  LayerDamage& damage = layerDamage(window, layer);
  leavePending(window, damage.painted);
  damage.painted.clear();
  damage.shown = false;
  damage.rects.clear();
}

void noteCanvasChange(WindowCanvas& window, const MachineCanvas& cover, CanvasChange change) {
  if (change == CanvasChange::Rebuilt || !cover.built) {
    forgetWindow(window);
  } else if (change == CanvasChange::SignPhase) {
    const std::vector<GfxRect> sign{cover.signArea};
    addPending(window.pendingClear, window.cleared, sign);
    addPending(window.pendingCanvas, window.canvasShown, sign);
  }
}

void clearWindowAroundMachine(WindowCanvas& window, const MachineCanvas& cover) {
  takeWindowDamage(window);
  // Only now, when this frame's layers have promised what they paint.
  leavePending(window, window.layersPainted);
  window.layersPainted.clear();
  // What is cleared here may lie under the layers too.
  if (!window.cleared) hideLayers(window);
  // Must run before pendingClear is emptied, so that layers over the cleared spots are drawn
  // again.
  addDamageToLayers(window, window.pendingClear);
  clearAroundMachineCanvas(cover, nullptr, window.cleared ? &window.pendingClear : nullptr);
  // Without a built canvas this stays false, and the next frame clears everything again.
  window.cleared = cover.built;
  window.pendingClear.clear();
}

void copyMachineCanvasToWindow(WindowCanvas& window, const MachineCanvas& cover) {
  takeWindowDamage(window);
  if (!window.canvasShown) hideLayers(window);
  addDamageToLayers(window, window.pendingCanvas);
  copyMachineCanvas(cover, nullptr, window.canvasShown ? &window.pendingCanvas : nullptr);
  window.canvasShown = cover.built;
  window.pendingCanvas.clear();
  // The promises hold for one frame only; they had to last through both the clear and the copy.
  window.paintedOver.clear();
}
