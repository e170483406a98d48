// The builtins of the plane table and the pages.
#include "graphics/planes/plane_table.h"
#include "script/builtins/builtin.h"

// Takes the argument words of a script call by position, passes them to the plane functions and
// hands the result back to the script. Plane numbers go through unchecked: the called functions,
// or GetPlane with its null, deal with a number outside the table.
int32_t Builtin_gclip(uint32_t* args) {
  return SetPlaneClip(GetPlane(ArgWord(args, 0)), ArgPtr<const Rect>(args, 1));
}

// The result is 1 whatever was freed.
int32_t Builtin_ginit(uint32_t*) {
  FreeAllPlanes();
  return 1;
}

int32_t Builtin_galloc(uint32_t* args) {
  return CreatePlane(ArgWord(args, 0), ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3));
}

int32_t Builtin_gfree(uint32_t* args) { return FreePlane(ArgWord(args, 0)); }
int32_t Builtin_gattach(uint32_t* args) { return AttachPlane(ArgWord(args, 0), ArgWord(args, 1)); }
int32_t Builtin_gdetach(uint32_t* args) { return DetachPlane(ArgWord(args, 0)); }

int32_t Builtin_ginfo(uint32_t* args) {
  PlaneInfo* info = ArgPtr<PlaneInfo>(args, 1);
  // A null record pointer skips the write and still gives 1.
  if (info) GetPlaneInfo(ArgWord(args, 0), info);
  return 1;
}

int32_t Builtin_setorg(uint32_t* args) { return SetOrigin(ArgInt(args, 0), ArgInt(args, 1)); }
int32_t Builtin_vpage(uint32_t* args) { return SetViewPage(ArgWord(args, 0)); }
int32_t Builtin_apage(uint32_t* args) { return SetActivePage(ArgWord(args, 0)); }
