/*
 * Composes a frame by comparing each layer's new key with the one it was last drawn with, and
 * repainting only where that or other drawing requires it. beginFrame judges the frame and seeds
 * plan.drawnOver; drawLayer then runs for each index in ascending order, adding what it paints to
 * that list for the layers above; endFrame closes the frame. The records that make skipping
 * possible live in the composer, so one composer must follow the window from frame to frame.
 */
#include "presentation/scene.h"

#include "presentation/scene_areas.h"
#include "presentation/scene_layers.h"

namespace {

// One area must hold the whole rectangle. A rectangle covered only by two areas together counts as
// not covered, which costs extra drawing but leaves no stale pixels.
bool insideAny(const GfxRect& rect, const std::vector<GfxRect>& areas) {
  for (const GfxRect& area : areas)
    if (inside(rect, area)) return true;
  return false;
}

// Calls visit(part) for each part of what the layer wrote that lies in a
// rectangle drawn over; stops early when visit returns true.
template <typename Visit>
void forPartsDrawnOver(const std::vector<GfxRect>& drawnOver, const LayerShown& shown, Visit visit) {
  GfxRect part;
  for (const GfxRect& over : drawnOver) {
    if (!meet(over, shown.bounds)) continue;
    for (const GfxRect& painted : shown.painted)
      if (intersect(over, painted, part) && visit(part)) return;
  }
}

}  // namespace

FramePlan beginFrame(SceneComposer& composer, GameState& state, Starfield& stars, GfxImage* target,
                     const std::vector<Overlay>& overlays) {
  FramePlan plan(composer, state, stars, target, overlays);
  const size_t table = sceneLayerCount();
  const size_t count = layerCount(plan);
  composer.layers.resize(count);
  // Drawing on an image leaves the window's layers unknown.
  const int64_t epoch = target ? -1 : gfxWindowEpoch();
  // A frame on an image stores -1, so the next window frame finds a different epoch and draws
  // every layer whole.
  plan.whole = target || composer.windowEpoch != epoch;
  composer.windowEpoch = epoch;
  plan.drawnOver.clear();
  if (!target) gfxTakeWindowDamage(plan.drawnOver);  // drawn outside the layers since the last frame
  // Strays appeared partway up the last frame, after the layers below them had been drawn, so
  // those layers get to repair them now.
  plan.drawnOver.insert(plan.drawnOver.end(), composer.strays.begin(), composer.strays.end());
  composer.strays.clear();

  const CanvasChange canvas = judgeFrame(plan);
  if (canvas.changed) plan.drawnOver.push_back(canvas.area);
  // Sized for the overlays too, whose covers stay empty: all that a changed overlay wrote is drawn
  // over.
  plan.covers.resize(count);
  for (std::vector<GfxRect>& cover : plan.covers) cover.clear();
  std::vector<GfxRect>& covers = composer.scratch.allCovers;
  covers.clear();
  for (size_t i = 0; i < table; ++i) {
    const SceneLayer& layer = sceneLayer(i);
    if (layer.cover) layer.cover(plan, layer.index, plan.covers[i]);
    covers.insert(covers.end(), plan.covers[i].begin(), plan.covers[i].end());
  }
  GfxImageInfo info;
  gfxImageInfo(target, &info);
  updateHiddenMask(composer.hidden, info.width, info.height, state.canvas, canvas.changed ? canvas.area.y1 : 0,
                   canvas.changed ? canvas.area.y2 : -1, covers);
  plan.keys.resize(count);
  for (LayerKey& key : plan.keys) key.bytes.clear();
  // Keys come after judgeFrame and the hidden mask, since they may depend on what both settled.
  for (size_t i = 0; i < table; ++i) sceneLayer(i).key(plan, sceneLayer(i).index, plan.keys[i]);
  for (size_t i = table; i < count; ++i) plan.keys[i] = overlays[i - table].key;

  if (plan.whole) {
    plan.drawnOver.assign(1, GfxRect{0, 0, info.width - 1, info.height - 1, false});
    return plan;
  }
  // What a changed layer leaves is drawn over from black up.
  for (size_t i = 0; i < count; ++i) {
    const LayerShown& shown = composer.layers[i];
    if (!shown.shown || shown.key == plan.keys[i]) continue;
    for (const GfxRect& painted : shown.painted)
      if (!insideAny(painted, plan.covers[i])) plan.drawnOver.push_back(painted);
  }
  return plan;
}

size_t layerCount(const FramePlan& plan) { return sceneLayerCount() + plan.overlays.size(); }

// Relies on beginFrame and on the lower layers having run first: plan.drawnOver must already hold
// everything painted beneath this layer.
void drawLayer(FramePlan& plan, size_t index) {
  const size_t table = sceneLayerCount();
  const SceneLayer* row = index < table ? &sceneLayer(index) : nullptr;
  const auto paint = [&](const GfxRect* part) {
    if (row)
      row->paint(plan, row->index, part);
    else if (const auto& overlay = plan.overlays[index - table].paint)
      overlay(plan.target);
  };
  if (plan.target) {
    paint(nullptr);
    return;
  }
  LayerShown& shown = plan.composer.layers[index];
  // Whatever else was drawn since the last layer is drawn over from here up.
  const size_t before = plan.drawnOver.size();
  gfxTakeWindowDamage(plan.drawnOver);
  // Kept for the next frame as well, because the layers below this one have already had their
  // turn.
  plan.composer.strays.insert(plan.composer.strays.end(), plan.drawnOver.begin() + before, plan.drawnOver.end());
  const bool same = !plan.whole && shown.shown && shown.key == plan.keys[index];
  if (same && row && row->paintsParts) {
    forPartsDrawnOver(plan.drawnOver, shown, [&](const GfxRect& part) {
      paint(&part);
      return false;
    });
    // Takes the damage of these partial paints off the window's report; otherwise the next layer
    // would record it as strays and the next frame would repaint it.
    std::vector<GfxRect>& parts = plan.composer.scratch.parts;
    parts.clear();
    gfxTakeWindowDamage(parts);  // inside what is drawn over already
    return;
  }
  if (same) {
    bool drawnOver = false;
    // The assignment returns true, so the search stops at the first overlap.
    forPartsDrawnOver(plan.drawnOver, shown, [&](const GfxRect&) { return drawnOver = true; });
    if (!drawnOver) return;
  }
  paint(nullptr);
  // The list is emptied first because gfxTakeWindowDamage appends to what it is given.
  shown.painted.clear();
  gfxTakeWindowDamage(shown.painted);
  shown.bounds = boundsOf(shown.painted);
  shown.key = plan.keys[index];
  shown.shown = true;
  plan.drawnOver.insert(plan.drawnOver.end(), shown.painted.begin(), shown.painted.end());
}

void endFrame(FramePlan& plan) { finishFrame(plan); }

void composeFrame(SceneComposer& composer, GameState& state, Starfield& stars, GfxImage* target,
                  const std::vector<Overlay>& overlays) {
  FramePlan plan = beginFrame(composer, state, stars, target, overlays);
  for (size_t layer = 0; layer < layerCount(plan); ++layer) drawLayer(plan, layer);
  endFrame(plan);
}
