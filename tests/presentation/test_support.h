// Shared helpers for the presentation tests: a starfield without its thread
// and a game record ready for the scene, over the drawing helpers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"
#include "presentation/scene.h"
#include "presentation/starfield.h"
#include "support/image_support.h"
#include "support/temp_dir.h"

namespace testsupport {

// A field with hand-placed dots and no thread, for stepping and drawing.
struct ManualField {
  Starfield field;
  explicit ManualField(const std::vector<StarDot>& dots) {
    field.dots = new StarDot[dots.size()];
    std::copy(dots.begin(), dots.end(), field.dots);
    field.dotCount = static_cast<int32_t>(dots.size());
    field.fieldWidth = 800;
    field.fieldHeight = 600;
    field.lock = lockCreate();
  }
  ~ManualField() {
    delete[] field.dots;
    lockDestroy(field.lock);
  }
  ManualField(const ManualField&) = delete;
  ManualField& operator=(const ManualField&) = delete;
};

// A game record for the scene tests: the clock fixed at now, the code font
// in all three font slots and the scene's images.
inline void prepareSceneState(GameState& state, double now) {
  testSetClock(now);
  state.fontHud.image = makeCodeFont();
  state.fontWin.image = makeCodeFont();
  state.fontTitle.image = makeCodeFont();
  createGameImages(state);
}

}  // namespace testsupport
