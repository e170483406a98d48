// gblit: the rotating blit between two planes of the table, the source's attached plane
// limiting the source area.
#include "graphics/planes/plane_table.h"
#include "graphics/rotate/rotate_blit.h"
#include "script/builtins/builtin.h"

int32_t Builtin_gblit(uint32_t* args) {
  return RotateBlitPlane(GetPlane(ArgWord(args, 0)), ArgPtr<const Rect>(args, 1),
                         GetPlane(ArgWord(args, 2)), ArgPtr<const Rect>(args, 3),
                         GetAttachedPlane(ArgWord(args, 2)), ArgPtr<const BlendParams>(args, 4),
                         ArgInt(args, 5));
}
