// The 3D renderer over any model file: the input's head picks the target, the view,
// near and far, the lights and the materials, its rest is the model file. The file is
// loaded, given materials, placed a few times and rendered into a small plane; nothing
// may read or write outside its memory, whatever the file and the floats. The values are
// taken from the input's end, so a model file followed by any bytes is a seed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "host/settings.h"
#include "p3d/p3d.h"

// The plane table linked beside the renderer reads these; nothing here starts graphics.
int32_t g_screenWidth, g_screenHeight, g_screenDepth;
int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }

namespace {

// Mostly a float of a sensible range, now and then any bits at all (NaN and infinities
// too).
float Value(FuzzedDataProvider& in, float low, float high) {
  if (in.ConsumeIntegralInRange(0, 15) == 0) {
    const uint32_t bits = in.ConsumeIntegral<uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  return in.ConsumeFloatingPointInRange<float>(low, high);
}

Vec3 Vector(FuzzedDataProvider& in, float low, float high) {
  const float x = Value(in, low, high), y = Value(in, low, high);
  return Vec3{x, y, Value(in, low, high)};
}

const int kDepths[] = {1, 4, 8, 16, 24, 32};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int tables = InitTables();
  (void)tables;
  FuzzedDataProvider in(data, size);
  const int32_t width = in.ConsumeIntegralInRange(1, 48);
  const int32_t height = in.ConsumeIntegralInRange(1, 48);
  Plane* target = CreateDibPlane(width, height, in.PickValueInArray(kDepths));
  ReplaceSlotPlane(1, target);
  Plane* texture = CreateDibPlane(in.ConsumeIntegralInRange(1, 16), in.ConsumeIntegralInRange(1, 16),
                                  in.ConsumeBool() ? 24 : 32);
  ReplaceSlotPlane(2, texture);
  // Texels from a seed, so that the input's bytes go to the scene and the file.
  uint32_t texel_seed = in.ConsumeIntegral<uint32_t>();
  for (int64_t b = 0; b < int64_t{texture->stride} * texture->header->biHeight; ++b) {
    texel_seed = texel_seed * 1664525u + 1013904223u;
    texture->bits[b] = static_cast<uint8_t>(texel_seed >> 24);
  }
  target->clip.left = in.ConsumeIntegralInRange(0, width);
  target->clip.top = in.ConsumeIntegralInRange(0, height);
  target->clip.right = in.ConsumeIntegralInRange(target->clip.left, width);
  target->clip.bottom = in.ConsumeIntegralInRange(target->clip.top, height);

  const float focal = Value(in, 1.0f, 100.0f);
  const float near_plane = Value(in, 0.0f, 2.0f);
  const float far_plane = Value(in, 2.0f, 20000.0f);
  Init3D(target, focal, near_plane, far_plane);
  ClearScene();
  // Mostly a view near the origin looking along z, so that the models land on the target.
  const Vec3 eye = Vector(in, -2, 2), angles = Vector(in, -0.5f, 0.5f);
  SetSceneView(&eye, &angles);
  SetAmbientLight(Value(in, -1, 2), Value(in, -1, 2), Value(in, -1, 2));
  const int lights = in.ConsumeIntegralInRange(0, 18);
  for (int i = 0; i < lights; ++i) {
    P3dLightParams light = {};
    for (float& c : light.intensity) c = Value(in, -1, 2);
    light.range = Value(in, 0, 100);
    light.kind = in.ConsumeIntegralInRange<uint8_t>(0, 2);
    AddLight(&light, Value(in, -50, 50), Value(in, -50, 50), Value(in, -50, 50));
  }
  struct Setting {
    int id;
    P3dMaterial material;
  };
  std::vector<Setting> materials;
  const int material_count = in.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < material_count; ++i) {
    P3dMaterial material = {};
    material.color = in.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
    material.texture = in.ConsumeBool() ? texture : nullptr;
    material.mode = in.ConsumeIntegralInRange<uint8_t>(0, 12);
    materials.push_back({in.ConsumeIntegralInRange(0, 3), material});
  }
  struct Placing {
    Vec3 position, angles;
  };
  std::vector<Placing> placings(in.ConsumeIntegralInRange(1, 3));
  for (Placing& p : placings) {
    const float x = Value(in, -5, 5), y = Value(in, -5, 5);
    p = {{x, y, Value(in, 1, 40)}, Vector(in, -7, 7)};
  }
  const bool free_texture = in.ConsumeIntegralInRange(0, 7) == 0;

  const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
  P3dModel* model = LoadModelFromBytes(file.data(), file.size());
  if (model) {
    for (const Setting& s : materials) SetMaterial(model, s.id, &s.material);
    for (const Placing& p : placings) AddModelToScene(model, &p.position, &p.angles);
    // A script that moves its vertices and asks for new normals.
    if (model->vertexCount) model->vertices[0].x += 1.0f;
    ComputeModelNormals(model);
    AddModelToScene(model, &placings[0].position, &placings[0].angles);
  }
  if (free_texture) ReplaceSlotPlane(2, nullptr);
  RenderScene();
  RenderScene();
  Shutdown3D();
  ReplaceSlotPlane(1, nullptr);
  ReplaceSlotPlane(2, nullptr);
  return 0;
}
