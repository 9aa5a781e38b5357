// The frame's layers, one row each in the order they are drawn, and what a
// frame judges once before drawing them. A new layer drawn from the game's
// record is a row of the table in scene_layers.cpp and the functions it names
// (what it reads from the clock is judged in judgeFrame, into the plan); one
// the loop draws from its own records is an Overlay (scene.h). Internal to
// the scene composition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "presentation/scene.h"

struct SceneLayer {
  const char* name;
  int32_t index;  // which one, for layers of a kind (the reels)
  // Appends the rectangles the layer paints every pixel of in this frame
  // (opaquely); nullptr for a layer that paints none whole. Only layers
  // drawn after the stars have covers.
  void (*cover)(const FramePlan& plan, int32_t index, std::vector<GfxRect>& cover);
  // Adds to key everything the layer's pixels follow from in this frame.
  void (*key)(FramePlan& plan, int32_t index, LayerKey& key);
  // Draws the layer on plan.target, whole (part nullptr) or only inside part.
  void (*paint)(FramePlan& plan, int32_t index, const GfxRect* part);
  // False for a layer that can only be drawn whole (text).
  bool paintsParts;
};

// The table, bottom layer first.
const SceneLayer& sceneLayer(size_t layer);

// What changed on the canvas image when the frame was judged.
struct CanvasChange {
  bool changed = false;
  GfxRect area;  // window pixels that may look different
};

// Reads the clock for the frame (blink phases, the help card, the ticker's
// line) and brings the canvas image to the sign's phase.
CanvasChange judgeFrame(FramePlan& plan);
// The rules' side of a drawn frame (see endFrame).
void finishFrame(FramePlan& plan);
