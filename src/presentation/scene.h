// The frame the player sees, composed from the game's record. Its layers,
// bottom to top (the table in scene_layers.cpp, one row a layer):
//
//   black         the whole window
//   stars         3 x 3 dots drifting on their own thread
//   HUD panel     the coin and bet read-out or the win banner, at the machine's opening
//   machine       the machine picture and the blinking sign, keyed: its key colour shows what lies under
//   reels 1 to 5  the reel windows
//   bet lights    blinking frames round the reels the bet counts, and the centre band
//   ticker        the message line, keyed
//   help card     the pay table for 8 s after the help key, keyed
//   overlays      what the loop puts over the machine, in its order (Overlay)
//
// Every drawing operation replaces pixels (a keyed copy skips its key colour;
// nothing blends), so a frame is what drawing every layer whole, bottom to
// top, gives. The window keeps its pixels from frame to frame, and the
// composer draws only what that needs, with the same pixels:
// - A layer's key holds everything its pixels follow from (a reel's position,
//   the read-out, the ticker's line): drawn with the same key, a layer writes
//   the same pixels. What it wrote when last drawn whole is kept as the
//   rectangles the drawing operations report (gfxTakeWindowDamage).
// - Drawn over: a rectangle is drawn over, for a layer, when something was
//   drawn there since that layer was: what a layer below wrote in this frame,
//   what a layer left (next rule), the sign's area when the sign blinks, or
//   anything outside the layers (the speaker mark after a frame; drawn
//   between two layers, it is drawn over from there up and, in the next
//   frame, from black up).
// - What a layer left when its key changed (what it wrote last, less its
//   cover: the area it paints whole now) is drawn over from black up.
// - A layer whose key changed, or which wrote inside a rectangle drawn over,
//   is drawn again whole, and what it writes is drawn over for the layers
//   above. A layer that can be drawn in parts (black and the machine always)
//   is drawn again only inside the rectangles drawn over while its key stays.
// - The dots the machine or a layer's cover will hide are not drawn.
// - In a new window epoch (gfxWindowEpoch: the window opened or the display
//   lost its pixels), in a composer's first frame and on an image, every
//   layer is drawn whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/game_state.h"
#include "platform/gfx.h"
#include "presentation/hidden_mask.h"
#include "presentation/starfield.h"
#include "presentation/ticker.h"

// Everything a layer's pixels follow from, as bytes: equal keys, equal
// pixels. Values go in one by one (a record's padding would differ).
struct LayerKey {
  std::string bytes;
  template <typename T>
  LayerKey& add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "a key holds plain values");
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
  }
  LayerKey& add(const std::string& text) {
    add(text.size());
    bytes += text;
    return *this;
  }
  template <typename T>
  LayerKey& add(const std::vector<T>& values) {
    add(values.size());
    for (const T& value : values) add(value);
    return *this;
  }
  bool operator==(const LayerKey& other) const { return bytes == other.bytes; }
};

// What the window shows of a layer.
struct LayerShown {
  bool shown = false;  // drawn whole in the window's epoch
  LayerKey key;
  std::vector<GfxRect> painted;  // what it wrote then
  GfxRect bounds;                // of painted
};

// What the canvas image holds: the machine keyed onto it, then the sign when
// shown. It is never cleared, so where the machine is key it keeps an earlier sign.
struct CanvasHolds {
  const GfxImage* canvas = nullptr;
  const GfxImage* machine = nullptr;
  const GfxImage* sign = nullptr;
  bool signShown = false;
};

// The dots the stars layer draws and its key, taken again only when the
// field's dots or the hidden mask moved on.
struct StarsTaken {
  uint64_t fieldVersion = 0;  // 0: nothing taken
  uint64_t maskRevision = 0;
  std::vector<StarDot> all;
  std::vector<StarDot> shown;  // those not hidden
  LayerKey key;
};

// A frame's working lists, kept so a frame need not allocate them again.
struct FrameScratch {
  std::vector<LayerKey> keys;
  std::vector<std::vector<GfxRect>> covers;
  std::vector<GfxRect> allCovers;
  std::vector<GfxRect> drawnOver;
  std::vector<GfxRect> parts;
};

// What the composer keeps from frame to frame; a fresh one knows nothing of
// the window. The loop owns one (Host), a test makes its own.
struct SceneComposer {
  // The sign shows and hides for about a second each, the lights half a second.
  bool signVisible = false;
  double signToggledAt = 0.0;
  bool lightsDark = false;
  double lightsToggledAt = 0.0;
  CanvasHolds canvas;
  LayerKey panelHolds;  // what the HUD panel image shows
  HiddenMask hidden;
  StarsTaken stars;
  int64_t windowEpoch = -1;  // of the window the layers were drawn on; -1 for none
  std::vector<LayerShown> layers;
  std::vector<GfxRect> strays;  // drawn between the layers in the last frame
  FrameScratch scratch;
};

// A layer the loop puts over the machine for a frame (the options' marks and
// cards, the speaker mark), drawn by the same rules as the table's but only
// whole: its key holds everything paint draws from. One with nothing to show
// has an empty key and no paint; each keeps its place in the list.
struct Overlay {
  LayerKey key;
  std::function<void(GfxImage* target)> paint;
};
inline const std::vector<Overlay> kNoOverlays;

// One frame, from its beginning on: what was judged there and what is drawn
// over so far. Only beginFrame makes one.
struct FramePlan {
  FramePlan(SceneComposer& c, GameState& s, Starfield& f, GfxImage* t, const std::vector<Overlay>& o)
      : composer(c),
        state(s),
        stars(f),
        target(t),
        overlays(o),
        keys(c.scratch.keys),
        covers(c.scratch.covers),
        drawnOver(c.scratch.drawnOver) {}
  SceneComposer& composer;
  GameState& state;
  Starfield& stars;
  GfxImage* target;  // nullptr for the window
  const std::vector<Overlay>& overlays;
  bool whole = false;  // every layer drawn whole
  // Judged once, when the frame begins: the clock is read there.
  bool helpShown = false;
  TickerLine ticker;
  uint32_t lightColours[kReelCount] = {};
  // The composer's lists, emptied when the frame begins.
  std::vector<LayerKey>& keys;
  std::vector<std::vector<GfxRect>>& covers;
  std::vector<GfxRect>& drawnOver;
};

// Judges the frame (blink phases, the help card, the ticker's line, the
// dots), brings the canvas image to the sign's phase, and works out what is
// drawn over from black up.
FramePlan beginFrame(SceneComposer& composer, GameState& state, Starfield& stars, GfxImage* target,
                     const std::vector<Overlay>& overlays = kNoOverlays);
// Draws layer number layer (the table's, then the overlays), whole or in
// parts as the rules say.
void drawLayer(FramePlan& plan, size_t layer);
// The layers of the frame: the table's and the overlays.
size_t layerCount(const FramePlan& plan);
// The rules' side of a drawn frame: a banner past its time ends, and the
// ticker's message turns when its time is up.
void endFrame(FramePlan& plan);
// All three: one whole frame on target (the window for nullptr).
void composeFrame(SceneComposer& composer, GameState& state, Starfield& stars, GfxImage* target = nullptr,
                  const std::vector<Overlay>& overlays = kNoOverlays);

// The table's layers in the order they are drawn, by name.
size_t sceneLayerCount();
const char* sceneLayerName(size_t layer);

// Pieces of the layers, also drawn alone.
// 241 strip rows from reelPos[reel], wrapping past the strip's last row; only
// inside clip when one is given.
void drawReelWindow(GameState& state, GfxImage* target, int32_t reel, const GfxRect* clip = nullptr);
// The coin and bet read-out or the win banner, painted on the panel image.
void paintHudPanel(GameState& state);
