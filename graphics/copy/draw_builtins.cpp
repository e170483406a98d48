// gfill, gline and gpoly.
#include "graphics/copy/draw.h"
#include "graphics/planes/plane_table.h"
#include "script/builtins/builtin.h"

// Arguments 3 and 4 are a size; 0x80FF0000 as argument 5 blends at opacity 128.
int32_t Builtin_gfill(uint32_t* args) {
  return FillPlaneRectAlpha(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2),
                            ArgInt(args, 3), ArgInt(args, 4), ArgWord(args, 5));
}

// Arguments 3 and 4 are the other end point, not a size as in gfill.
int32_t Builtin_gline(uint32_t* args) {
  return DrawLine(GetPlane(ArgWord(args, 0)), ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3),
                  ArgInt(args, 4), ArgWord(args, 5));
}

// Argument 2 counts points, not integers: a triangle passes 3 for six int32_t values.
int32_t Builtin_gpoly(uint32_t* args) {
  return FillPolygon(GetPlane(ArgWord(args, 0)), ArgPtr<const PolygonPoint>(args, 1),
                     ArgInt(args, 2), ArgWord(args, 3));
}
