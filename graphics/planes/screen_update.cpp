// update, and the graphics lock of whichever presenter runs.
#include "graphics/planes/plane_table.h"
#include "graphics/planes/presenter.h"
#include "host/frame_window.h"
#include "host/settings.h"
#include "script/builtins/builtin.h"

namespace {
// Replacing a slot's plane waits for a paint that reads it.
const bool kLocksPlanes = SetPlaneLock(LockGraphics, UnlockGraphics);

// The rectangle's part on the screen; false when nothing of it is.
bool ClipToScreen(const RECT* rect, RECT* clipped) {
  const RECT screen = {0, 0, g_screenWidth, g_screenHeight};
  return IntersectRect(clipped, rect, &screen) != FALSE;
}
}  // namespace

void LockGraphics() {
  if (g_useDirect3D)
    LockDirect3D();
  else
    LockGdiScreen();
}

void UnlockGraphics() {
  if (g_useDirect3D)
    UnlockDirect3D();
  else
    UnlockGdiScreen();
}

int UpdateScreen(const RECT* rect) {
  RECT clipped;
  if (g_viewWindow) {
    // The paint runs on the GUI thread before UpdateWindow returns.
    if (rect && !ClipToScreen(rect, &clipped)) return 0;
    InvalidateRect(g_viewWindow, rect ? &clipped : nullptr, FALSE);
    UpdateWindow(g_viewWindow);
    return 1;
  }
  const bool whole = g_fullUpload || !rect;
  if (!whole && !ClipToScreen(rect, &clipped)) return 0;
  UploadPlaneToTexture(GetPlane(GetViewPage()), whole ? nullptr : &clipped);
  PresentDirect3D();
  return 1;
}

int32_t Builtin_update(uint32_t* args) { return UpdateScreen(ArgPtr<const RECT>(args, 0)); }
