// The game as the player starts it, with the frame scaled as large as fits
// in a larger window or screen (the option the settings will set; the
// game's default is whole steps), for the end-to-end test of full screen on
// a screen that no whole scale fills.
#include "app/data_folder.h"
#include "app/frame_loop.h"
#include "platform/gfx.h"
#include "platform/process_setup.h"

int main() {
  prepareProcess();
  gfxSetWholeScaleSteps(false);
  moveToDataFolder();
  return runGame();
}
