/*
 * Loads the icon picture into a square image and, if that works, hands it to the window.
 */
#include "app/window_icon.h"

#include "game/data_set.h"
#include "platform/gfx.h"

void showWindowIcon() {
  GfxImage* icon = gfxCreateImage(kWindowIconSize, kWindowIconSize);
  if (icon && gfxLoadBmp(imagePath(kWindowIconImage), icon)) gfxSetWindowIcon(*icon);
  gfxDestroyImage(icon);
}
