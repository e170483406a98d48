// The p3d_ builtins: thin entries into the 3D renderer.
#include "graphics/planes/plane_table.h"
#include "p3d/p3d.h"
#include "script/builtins/builtin.h"

namespace {
int32_t Address(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }
P3dModel* ModelArg(const uint32_t* args, int k) { return ArgPtr<P3dModel>(args, k); }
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
  FreeModel(ModelArg(args, 0));
  return 1;
}

int32_t Builtin_p3d_normal(uint32_t* args) {
  ComputeModelNormals(ModelArg(args, 0));
  return 1;
}

int32_t Builtin_p3d_clear(uint32_t*) {
  ClearScene();
  return 1;
}

int32_t Builtin_p3d_view(uint32_t* args) {
  SetSceneView(ArgPtr<const Vec3>(args, 0), ArgPtr<const Vec3>(args, 1));
  return 1;
}

int32_t Builtin_p3d_env(uint32_t* args) {
  SetAmbientLight(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
  return 1;
}

int32_t Builtin_p3d_light(uint32_t* args) {
  AddLight(ArgPtr<const P3dLightParams>(args, 0), ArgFloat(args, 1), ArgFloat(args, 2),
           ArgFloat(args, 3));
  return 1;
}

int32_t Builtin_p3d_material(uint32_t* args) {
  return SetMaterial(ModelArg(args, 0), ArgInt(args, 1), ArgPtr<const P3dMaterial>(args, 2));
}

int32_t Builtin_p3d_setobj(uint32_t* args) {
  AddModelToScene(ModelArg(args, 0), ArgPtr<const Vec3>(args, 1), ArgPtr<const Vec3>(args, 2));
  return 1;
}

int32_t Builtin_p3d_render(uint32_t*) {
  RenderScene();
  return 1;
}
