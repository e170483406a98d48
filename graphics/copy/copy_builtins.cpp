// gcopy.
#include "graphics/copy/copy_plane.h"
#include "script/builtins/builtin.h"

// Slots 0 to 3 pass as plain values, 4 and 5 as const pointers; CopyPlaneByMode's result returns
// unchanged.
int32_t Builtin_gcopy(uint32_t* args) {
  return CopyPlaneByMode(ArgWord(args, 0), ArgInt(args, 1), ArgInt(args, 2), ArgWord(args, 3),
                         ArgPtr<const Rect>(args, 4), ArgPtr<const BlendParams>(args, 5));
}
