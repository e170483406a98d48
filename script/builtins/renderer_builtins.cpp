// The p3d_ builtins: thin entries into the 3D renderer.
#include "graphics/planes/plane_table.h"
#include "p3d/p3d.h"
#include "script/builtins/builtin.h"

namespace {
int32_t Address(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }
}  // namespace

int32_t Builtin_p3d_tex(uint32_t* args) { return Address(GetPlane(ArgWord(args, 0))); }

int32_t Builtin_p3d_init(uint32_t* args) {
  Init3D(GetPlane(ArgWord(args, 0)), ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3));
  return 1;
}

int32_t Builtin_p3d_uninit(uint32_t*) {
  Shutdown3D();
  return 1;
}

int32_t Builtin_p3d_load(uint32_t* args) { return Address(LoadModel(ArgPtr(args, 0))); }

int32_t Builtin_p3d_free(uint32_t* args) {
  FreeModel(ArgPtr<void>(args, 0));
  return 1;
}

int32_t Builtin_p3d_normal(uint32_t* args) {
  ComputeModelNormals(ArgPtr<void>(args, 0));
  return 1;
}

int32_t Builtin_p3d_clear(uint32_t*) {
  ClearScene();
  return 1;
}

int32_t Builtin_p3d_view(uint32_t* args) {
  SetSceneView(ArgPtr<const float>(args, 0), ArgPtr<const float>(args, 1));
  return 1;
}

int32_t Builtin_p3d_env(uint32_t* args) {
  SetAmbientLight(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
  return 1;
}

int32_t Builtin_p3d_light(uint32_t* args) {
  AddLight(ArgPtr<const void>(args, 0), ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3));
  return 1;
}

int32_t Builtin_p3d_material(uint32_t* args) {
  return SetMaterial(ArgPtr<void>(args, 0), ArgInt(args, 1), ArgPtr<const void>(args, 2));
}

int32_t Builtin_p3d_setobj(uint32_t* args) {
  AddModelToScene(ArgPtr<void>(args, 0), ArgPtr<const float>(args, 1), ArgPtr<const float>(args, 2));
  return 1;
}

int32_t Builtin_p3d_render(uint32_t*) {
  RenderScene();
  return 1;
}
