// The scene: rotations, the light list and the lighting model, light bytes and materials.
#include <cmath>
#include <random>

#include "tests/p3d/p3d_fixture.h"

namespace {

using SceneTest = P3dTest;
const float kHalfPi = 1.57079632679489661923f;

// v M for a row vector, in double.
void Product(const double a[9], const double b[9], double out[9]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      out[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    }
  }
}

TEST_F(SceneTest, ObjectRotationTurnsAboutZThenXThenY) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-4.0f, 4.0f);
  for (int round = 0; round < 50; ++round) {
    const float a = angle(random), b = angle(random), c = angle(random);
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);
    // Row-vector rotations: Ry(a) (x ca + z sa, y, -x sa + z ca), Rx(b) (x, y cb - z sb,
    // y sb + z cb), Rz(c) (x cc - y sc, x sc + y cc, z).
    const double ry[9] = {ca, 0, -sa, 0, 1, 0, sa, 0, ca};
    const double rx[9] = {1, 0, 0, 0, cb, sb, 0, -sb, cb};
    const double rz[9] = {cc, sc, 0, -sc, cc, 0, 0, 0, 1};
    double zx[9], expected[9];
    Product(rz, rx, zx);
    Product(zx, ry, expected);
    Mat3 object, view;
    BuildObjectRotation(&object, a, b, c);
    BuildViewRotation(&view, a, b, c);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(object.m[i * 3 + j], expected[i * 3 + j], 1e-6) << i << j;
        EXPECT_EQ(view.m[i * 3 + j], object.m[j * 3 + i]);
      }
    }
  }
}

TEST_F(SceneTest, QuarterTurnViewLooksAlongWorldX) {
  const Vec3 eye = {0, 0, 0}, angles = {0, kHalfPi, 0};
  SetSceneView(&eye, &angles);
  const float expected[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(g_p3dView.m[i], expected[i], 1e-7) << i;
  const Vec3 world = {1, 0, 0};
  Vec3 view;
  MulMat3Vec3(&view, &world, &g_p3dView);
  EXPECT_NEAR(view.x, 0.0f, 1e-7);
  EXPECT_EQ(view.y, 0.0f);
  EXPECT_EQ(view.z, 1.0f);
  const Vec3 none = {0, 0, 0};
  SetSceneView(&eye, &none);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(g_p3dView.m[i], i % 4 == 0 ? 1.0f : 0.0f);
}

P3dLightParams Light(uint8_t kind, float range = 0, float b = 1, float g = 1, float r = 1) {
  P3dLightParams p = {};
  p.intensity[0] = b;
  p.intensity[1] = g;
  p.intensity[2] = r;
  p.range = range;
  p.kind = kind;
  return p;
}

Vec3 Lit(const Vec3& normal, const Vec3& point) {
  Vec3 out;
  ComputeLighting(&out, &normal, &point);
  return out;
}

TEST_F(SceneTest, LightsAreKeptDroppedAndCounted) {
  const Vec3 eye = {1, 2, 3}, angles = {0, 0, 0};
  SetSceneView(&eye, &angles);
  const P3dLightParams point = Light(P3D_POINT_LIGHT, 5);
  AddLight(&point, 1, 2, 8);  // exactly at its range from the eye: kept
  ASSERT_EQ(g_p3dLightTable.count, 1);
  EXPECT_TRUE(g_p3dLightTable.pointLights);
  EXPECT_EQ(g_p3dLightTable.lights[0].position.z, 5.0f);
  AddLight(&point, 1, 2, 8.001f);  // beyond it: dropped
  EXPECT_EQ(g_p3dLightTable.count, 1);
  const P3dLightParams other = Light(7);
  AddLight(&other, 0, 0, 0);  // stored, lights nothing
  EXPECT_EQ(g_p3dLightTable.count, 2);
  const P3dLightParams directional = Light(P3D_DIRECTIONAL_LIGHT);
  for (int i = 0; i < 20; ++i) AddLight(&directional, 0, 0, 0);
  EXPECT_EQ(g_p3dLightTable.count, P3D_MAX_LIGHTS);
  ClearScene();
  EXPECT_EQ(g_p3dLightTable.count, 0);
  EXPECT_FALSE(g_p3dLightTable.pointLights);
}

TEST_F(SceneTest, LightingAddsWhatFacesEachLightInBlueGreenRedOrder) {
  SetAmbientLight(0.25f, 0.5f, 0.0f);
  const Vec3 toward_viewer = {0, 0, -1}, origin = {0, 0, 0};
  Vec3 out = Lit(toward_viewer, origin);
  EXPECT_EQ(out.x, 0.25f);
  EXPECT_EQ(out.y, 0.5f);
  EXPECT_EQ(out.z, 0.0f);
  // A light travelling forward (angles 0, 0) meets the face that looks back at the viewer.
  const P3dLightParams directional = Light(P3D_DIRECTIONAL_LIGHT, 0, 0.5f, 0.25f, 0.125f);
  AddLight(&directional, 0, 0, 0);
  out = Lit(toward_viewer, origin);
  EXPECT_EQ(out.x, 0.75f);
  EXPECT_EQ(out.y, 0.75f);
  EXPECT_EQ(out.z, 0.125f);
  const Vec3 away = {0, 0, 1};
  out = Lit(away, origin);
  EXPECT_EQ(out.x, 0.25f);  // facing away gains nothing

  // A point light at depth 10 with range 10 over a point at depth 5 facing it:
  // s = (N.D / |D|) (r^2 - d^2) / r^2 = -1 x 75 / 100.
  ClearScene();
  SetAmbientLight(0, 0, 0);
  const P3dLightParams point = Light(P3D_POINT_LIGHT, 10, 1, 2, 4);
  AddLight(&point, 0, 0, 10);
  const Vec3 at5 = {0, 0, 5}, at_range = {0, 0, 0};
  out = Lit(away, at5);
  EXPECT_EQ(out.x, 0.75f);
  EXPECT_EQ(out.y, 1.5f);
  EXPECT_EQ(out.z, 3.0f);
  out = Lit(away, at_range);  // exactly at the range: unlit
  EXPECT_EQ(out.x, 0.0f);
}

TEST_F(SceneTest, LightAddedBeforeTheViewKeepsTheOldView) {
  const Vec3 eye = {0, 0, 0}, turned = {0, kHalfPi, 0};
  SetSceneView(&eye, &turned);
  const P3dLightParams directional = Light(P3D_DIRECTIONAL_LIGHT);
  AddLight(&directional, 0, 0, 0);  // world +z, seen from a view turned to world +x
  const Vec3 none = {0, 0, 0};
  SetSceneView(&eye, &none);
  EXPECT_EQ(g_p3dLightTable.lights[0].position.x, -1.0f);
  EXPECT_NEAR(g_p3dLightTable.lights[0].position.z, 0.0f, 1e-7);
}

TEST_F(SceneTest, LightBytesClampAndTruncate) {
  const struct {
    float c;
    uint8_t byte;
  } cases[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {1.5f, 255}, {0.999f, 254},
               {-0.5f, 0}, {-1e30f, 0}, {NAN, 0}, {INFINITY, 255}};
  for (const auto& c : cases) EXPECT_EQ(LightByte(c.c), c.byte) << c.c;
}

TEST_F(SceneTest, MaterialsSetModesFlagsAndVertexFlags) {
  ModelBytes m;
  m.Head(5, 3, 1.0f);
  for (int i = 0; i < 5; ++i) m.Vertex(static_cast<float>(i), static_cast<float>(i * i), 0);
  m.Face(0, 1, 2, 0);
  m.Face(2, 3, 4, 1);
  m.Face(1, 3, 4, 2);
  P3dModel* model = LoadBytes(m);
  ASSERT_NE(model, nullptr);
  Plane* texture32 = PlacePlane(10, 4, 4, 32);
  Plane* texture24 = PlacePlane(11, 4, 4, 24);
  Plane* freed = PlacePlane(12, 4, 4, 32);
  ReplaceSlotPlane(12, nullptr);  // a texture that the script freed afterwards

  const struct {
    uint8_t mode;
    Plane* texture;
    uint8_t flags;
  } cases[] = {{7, texture32, 0x32}, {7, texture24, 0x12}, {9, texture32, 0x13},
               {6, texture32, 0x38}, {8, freed, 0x12},     {6, nullptr, 0x18},
               {3, texture32, 0x68}, {10, texture32, 0x13}, {11, texture32, 0x00}};
  for (const auto& c : cases) {
    const P3dMaterial material = {0x123456, c.texture, c.mode};
    EXPECT_EQ(SetMaterial(model, 2, &material), 1);
    EXPECT_EQ(model->faces[2].mode, c.mode);
    EXPECT_EQ(model->faces[2].flags, c.flags) << int{c.mode};
    EXPECT_EQ(model->faces[2].texture, c.texture);
    EXPECT_EQ(model->faces[2].color, 0x123456u);
  }
  const P3dMaterial gouraud = {0xFF, nullptr, 1};
  SetMaterial(model, 1, &gouraud);
  EXPECT_EQ(model->faces[0].flags, 0x08);  // untouched: material 0
  EXPECT_EQ(model->vertices[0].flags, 0x08);
  EXPECT_EQ(model->vertices[2].flags, 0x0A);  // a mode-0 face and a mode-1 face
  EXPECT_EQ(model->vertices[3].flags, 0x02);  // mode 1 and the mode-11 face's none
  const P3dMaterial beyond = {0xFF, nullptr, 5};
  SetMaterial(model, 256, &beyond);  // no face has material id 256
  EXPECT_EQ(model->faces[0].mode, 0);
  P3dModel stale = *model;
  FreeModel(model);
  EXPECT_EQ(SetMaterial(&stale, 0, &beyond), 1);
  EXPECT_EQ(SetMaterial(model, 0, &beyond), 1);
}

}  // namespace
