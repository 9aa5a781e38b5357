#include "app/window_icon.h"

#include "platform/gfx.h"

void showWindowIcon() {
  GfxImage* icon = gfxCreateImage(kWindowIconSize, kWindowIconSize);
  if (icon && gfxLoadBmp(kWindowIconFile, icon)) gfxSetWindowIcon(*icon);
  gfxDestroyImage(icon);
}
