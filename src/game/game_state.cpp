/*
 * Sets up and tears down a game's fonts and images, and supplies the clamped addition its coin and
 * jackpot counters go through. Construction creates blank images before loading four pictures into
 * them, so each load has an image to fill. Release frees those six images through a table of their
 * addresses, then the fonts in the reverse of their loading order.
 */
#include "game/game_state.h"

#include <limits>

#include "game/data_set.h"
#include "game/machine_layout.h"
#include "game/symbols.h"

void constructGameState(GameState& state) {
  // The same folder twice: two independent copies, only fontHud is recoloured.
  state.fontHud = loadBitmapFont(kHudFontFolder);
  state.fontWin = loadBitmapFont(kHudFontFolder);
  state.fontTitle = loadBitmapFont(kTitleFontFolder);
  createGameImages(state);

  // Results ignored: a missing picture leaves its image in the key colour.
  gfxLoadBmp(imagePath(kReelStripImage), state.imgReelStrip);
  gfxLoadBmp(imagePath(kMachineImage), state.imgMachine);
  gfxLoadBmp(imagePath(kSignImage), state.imgSign);
  gfxLoadBmp(imagePath(kPayCardImage), state.imgPayouts);
}

void createGameImages(GameState& state) {
  state.canvas = gfxCreateImage(kScreenWidth, kScreenHeight);
  state.imgMachine = gfxCreateImage(kScreenWidth, kScreenHeight);
  state.imgSign = gfxCreateImage(kSignArea.width, kSignArea.height);
  // One stop wide and all stops high: 85 by 11 x 85 = 935 pixels.
  state.imgReelStrip = gfxCreateImage(kSymbolHeight, kStripHeight);
  state.imgHudPanel = gfxCreateImage(kHudOpening.width, kHudOpening.height);
  state.imgPayouts = gfxCreateImage(kHelpCard.width, kHelpCard.height);
}

void releaseGameState(GameState& state) {
  GfxImage** images[] = {&state.canvas,       &state.imgMachine,  &state.imgSign,
                         &state.imgReelStrip, &state.imgHudPanel, &state.imgPayouts};
  for (GfxImage** image : images) {
    // Going through the member's address lets the next line null the pointer in the state itself,
    // not a local copy.
    gfxDestroyImage(*image);
    *image = nullptr;
  }
  // Sound handles belong to the engine, which frees them at process exit.
  std::string().swap(state.tickerText);
  releaseFont(state.fontTitle);
  releaseFont(state.fontWin);
  releaseFont(state.fontHud);
}

int32_t saturatingAdd(int32_t a, int32_t b) {
  // Widening one operand makes the addition 64-bit, so 2147483647 + 1 is held exactly and then
  // clamped to 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
