// gclear and the dirty-rectangle builtins.
#include "graphics/planes/plane_table.h"
#include "graphics/sprites/dirty_rects.h"
#include "script/builtins/builtin.h"

int32_t Builtin_gclear(uint32_t* args) {
  return ClearPlane(ArgWord(args, 0), ArgPtr<const Rect>(args, 1), ArgWord(args, 2));
}

int32_t Builtin_drt_init(uint32_t*) {
  ClearDirtyRects();
  return 1;
}
int32_t Builtin_drt_set(uint32_t* args) { return AddDirtyRect(ArgPtr<const Rect>(args, 0)); }
int32_t Builtin_drt_copy(uint32_t* args) {
  return CopyDirtyRects(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2),
                        GetPlane(ArgWord(args, 3)), ArgPtr<const Rect>(args, 4));
}
