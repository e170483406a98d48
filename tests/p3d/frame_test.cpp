// The frame: projection, whole-model and face culling, the lists' capacity, depth keys,
// the depth sort, and what p3d_render refuses to draw into or from.
#include <algorithm>
#include <random>
#include <thread>

#ifdef GAME_NATIVE_BUILD
#include <pthread.h>
#else
#include <windows.h>
#endif

#include "tests/p3d/p3d_fixture.h"

namespace {

// A 64 x 48 target (half sizes 32 and 24) seen with focal 32 from the origin.
class FrameTest : public P3dTest {
 protected:
  void SetUp() override {
    P3dTest::SetUp();
    target_ = PlacePlane(3, 64, 48, 32);
    Init3D(target_, 32.0f, 1.0f, 100.0f);
    ClearScene();
  }
  // A triangle about the model origin, front-facing on screen (clockwise, y down) unless
  // turned, with corner offsets within the bounding radius.
  static P3dModel* TriangleModel(bool back = false, float radius = 1.5f) {
    ModelBytes m;
    m.Head(3, 1, radius);
    m.Vertex(-1, -1, 0);
    m.Vertex(0, 1, 0);
    m.Vertex(1, -1, 0);
    back ? m.Face(0, 2, 1) : m.Face(0, 1, 2);
    return LoadBytes(m);
  }
  static void Place(P3dModel* model, float x, float y, float z) {
    const Vec3 position = {x, y, z}, angles = {0, 0, 0};
    AddModelToScene(model, &position, &angles);
  }
  uint32_t Pixel(int x, int y) const {
    uint32_t p;
    std::memcpy(&p, target_->bits + (47 - y) * target_->stride + x * 4, 4);
    return p;
  }
  Plane* target_ = nullptr;
};

TEST_F(FrameTest, VerticesProjectAndFacesQueue) {
  P3dModel* model = TriangleModel();
  ASSERT_NE(model, nullptr);
  Place(model, 1, 2, 10);
  ASSERT_EQ(g_p3dVertexCount, 3);
  ASSERT_EQ(g_p3dPolygonCount, 1);
  // (0, 3, 10): k = 32 x 0.1 = 3.2; x = trunc(0 x 3.2) + 32, y = 24 - trunc(3 x 3.2).
  const P3dScreenVertex& s = g_p3dVertexList[1];
  EXPECT_EQ(s.x, 35);
  EXPECT_EQ(s.y, 24 - 9);
  EXPECT_EQ(s.depth, 655360);
  EXPECT_EQ(s.inverseDepth, 65536.0f * (1.0f / 10.0f));
  const P3dPolygon& p = g_p3dPolygonList[0];
  EXPECT_EQ(p.corners[0], 0);
  EXPECT_EQ(p.corners[2], 2);
  EXPECT_EQ(p.key, 3 * 655360);
  // A second instance takes the next entries.
  Place(model, -1, 0, 20);
  EXPECT_EQ(g_p3dVertexCount, 6);
  EXPECT_EQ(g_p3dPolygonList[1].corners[0], 3);
}

TEST_F(FrameTest, ModelsBesideTheViewAreDroppedWholeAtEachSide) {
  P3dModel* model = TriangleModel(false, 1.0f);
  // With r = 1 at depth 10 the sides lie at x = -11, 11 and y = -8.5, 8.5.
  const struct {
    float x, y;
    bool kept;
  } cases[] = {{-11.5f, 0, false}, {-10.5f, 0, true}, {11.5f, 0, false}, {10.5f, 0, true},
               {0, -9, false},     {0, -8, true},     {0, 9, false},     {0, 8, true}};
  for (const auto& c : cases) {
    ClearScene();
    Place(model, c.x, c.y, 10);
    EXPECT_EQ(g_p3dVertexCount, c.kept ? 3 : 0) << c.x << " " << c.y;
  }
}

TEST_F(FrameTest, ListsTakeModelsUpToTheirCapacity) {
  ModelBytes many_vertices;
  many_vertices.Head(16384, 0, 1.0f);
  for (int i = 0; i < 16384; ++i) many_vertices.Vertex(0, 0, 0);
  P3dModel* vertices = LoadBytes(many_vertices);
  ModelBytes one;
  one.Head(1, 0, 1.0f);
  one.Vertex(0, 0, 0);
  P3dModel* single = LoadBytes(one);
  Place(vertices, 0, 0, 10);
  Place(vertices, 0, 0, 10);
  EXPECT_EQ(g_p3dVertexCount, 32768);  // exactly full
  Place(single, 0, 0, 10);
  EXPECT_EQ(g_p3dVertexCount, 32768);

  ClearScene();
  ModelBytes many_faces;
  many_faces.Head(3, 32768, 1.5f);
  many_faces.Vertex(-1, -1, 0);
  many_faces.Vertex(0, 1, 0);
  many_faces.Vertex(1, -1, 0);
  for (int i = 0; i < 32768; ++i) many_faces.Face(0, 1, 2);
  P3dModel* faces = LoadBytes(many_faces);
  Place(faces, 0, 0, 10);
  Place(faces, 0, 0, 10);
  EXPECT_EQ(g_p3dPolygonCount, 65536);
  Place(TriangleModel(), 0, 0, 10);
  EXPECT_EQ(g_p3dPolygonCount, 65536);
  EXPECT_EQ(g_p3dVertexCount, 6);
  ClearScene();
  Place(single, 0, 0, 10);  // a smaller model still fits after a refused one
  EXPECT_EQ(g_p3dVertexCount, 1);
}

TEST_F(FrameTest, FacesOutsideNearOrFarVanishButKeepTheirEntries) {
  ModelBytes m;
  m.Head(3, 1, 3.0f);
  m.Vertex(-1, -1, 0);
  m.Vertex(0, 1, -2);  // nearer than near at depth 2.5
  m.Vertex(1, -1, 0);
  m.Face(0, 1, 2);
  P3dModel* model = LoadBytes(m);
  Place(model, 0, 0, 2.5f);
  EXPECT_EQ(g_p3dVertexList[1].depth, P3D_OUTSIDE_DEPTH);
  EXPECT_EQ(g_p3dPolygonCount, 0);
  EXPECT_EQ(g_p3dVertexCount, 3);
  Place(model, 0, 0, 101);  // beyond far
  EXPECT_EQ(g_p3dPolygonCount, 0);
  EXPECT_EQ(g_p3dVertexCount, 6);
  Place(model, 0, 0, 10);
  EXPECT_EQ(g_p3dPolygonCount, 1);
}

TEST_F(FrameTest, BackFacesAreDroppedExceptInTheDoubleSidedModes) {
  P3dModel* back = TriangleModel(true);
  Plane* texture = PlacePlane(4, 4, 4, 24);
  for (uint8_t mode = 0; mode <= 10; ++mode) {
    const P3dMaterial material = {0x808080, texture, mode};
    SetMaterial(back, 0, &material);
    ClearScene();
    Place(back, 0, 0, 10);
    const bool double_sided = mode >= 3 && mode <= 5;
    EXPECT_EQ(g_p3dPolygonCount, double_sided ? 1 : 0) << int{mode};
  }
}

TEST_F(FrameTest, FacesReachingPastTheScreenCoordinatesStillFaceTheirWay) {
  // Corners project far beyond 32-bit screen coordinates and saturate there: the cross
  // product of their differences outgrows 64 bits, and its sign still decides.
  for (bool back : {false, true}) {
    ModelBytes m;
    m.Head(3, 1, 1.5f);  // the sphere only decides whole-model culling
    m.Vertex(-1e9f, -1e9f, 0);
    m.Vertex(0, 1e9f, 0);
    m.Vertex(1e9f, -1e9f, 0);
    back ? m.Face(0, 2, 1) : m.Face(0, 1, 2);
    P3dModel* model = LoadBytes(m);
    ClearScene();
    Place(model, 0, 0, 10);
    EXPECT_EQ(g_p3dPolygonCount, back ? 0 : 1) << back;
  }
}

TEST_F(FrameTest, FacesWhollyOffScreenAreDropped) {
  P3dModel* model = TriangleModel(false, 100.0f);  // never culled as a whole
  const struct {
    float x, y;
    bool kept;
  } cases[] = {{-11, 0, false}, {-10.9f, 0, true}, {11, 0, false},     {10.9f, 0, true},
               {0, 8.5f, false}, {0, 8.4f, true},   {0, -8.5f, false}, {0, -8.4f, true}};
  for (const auto& c : cases) {
    ClearScene();
    Place(model, c.x, c.y, 10);
    EXPECT_EQ(g_p3dPolygonCount, c.kept ? 1 : 0) << c.x << " " << c.y;
  }
}

TEST_F(FrameTest, DepthKeysOrderFarDepthsAndInvertForBlendedModes) {
  Init3D(target_, 32.0f, 1.0f, 40000.0f);
  ClearScene();
  P3dModel* model = TriangleModel(false, 1.0f);
  Place(model, 0, 0, 30000);
  Place(model, 0, 0, 20000);
  ASSERT_EQ(g_p3dPolygonCount, 2);
  // Three depths near 2^31 each: beyond 32 bits, and still in order.
  EXPECT_EQ(g_p3dPolygonList[0].key, 3 * int64_t{30000 * 65536});
  BuildDrawList();
  EXPECT_EQ(g_p3dDrawOrder[0], &g_p3dPolygonList[1]);
  const P3dMaterial added = {0x808080, nullptr, 3};
  SetMaterial(model, 0, &added);
  ClearScene();
  Place(model, 0, 0, 10);
  EXPECT_EQ(g_p3dPolygonList[0].key, int64_t{0x7FFFFFFF} - 3 * 655360);
}

// The draw order of polygons with these keys, as indices.
std::vector<int> SortedOrder(const std::vector<int64_t>& keys) {
  g_p3dPolygonCount = static_cast<int32_t>(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) g_p3dPolygonList[i].key = keys[i];
  BuildDrawList();
  std::vector<int> order;
  for (size_t i = 0; i < keys.size(); ++i) {
    order.push_back(static_cast<int>(g_p3dDrawOrder[i] - g_p3dPolygonList));
  }
  return order;
}

// The sort's steps as written: the left part recurses, the right part loops.
void ReferenceSort(std::vector<int>& order, const std::vector<int64_t>& keys, int first, int last) {
  while (first < last) {
    const int64_t pivot = keys[order[(first + last) / 2]];
    int i = first, j = last;
    for (;;) {
      while (keys[order[i]] < pivot) ++i;
      while (keys[order[j]] > pivot) --j;
      if (i < j) {
        std::swap(order[i], order[j]);
        ++i;
        --j;
      } else {
        break;
      }
    }
    if (i == j) ++i;
    if (first < i - 1) ReferenceSort(order, keys, first, i - 1);
    first = i;
  }
}

TEST_F(FrameTest, TiesFallWhereTheSortsPartitionsLeaveThem) {
  // Worked by hand through the steps: [1 1 1] swaps the ends, then the first two.
  EXPECT_EQ(SortedOrder({1, 1, 1}), (std::vector<int>{1, 2, 0}));
  // [2 1 2 1 2]: pivot 2 swaps 0 and 4, then 2 and 3; the left part [4 1 3] and the right
  // part [2 0] are sorted apart.
  EXPECT_EQ(SortedOrder({2, 1, 2, 1, 2}), (std::vector<int>{1, 3, 4, 0, 2}));
  EXPECT_EQ(SortedOrder({5}), (std::vector<int>{0}));
  std::mt19937 random(8);
  for (int round = 0; round < 300; ++round) {
    std::vector<int64_t> keys(1 + random() % 40);
    const int spread = 1 + static_cast<int>(random() % 4);
    for (int64_t& k : keys) k = static_cast<int64_t>(random() % spread) - 1;
    std::vector<int> expected(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) expected[i] = static_cast<int>(i);
    ReferenceSort(expected, keys, 0, static_cast<int>(keys.size()) - 1);
    ASSERT_EQ(SortedOrder(keys), expected) << "round " << round;
  }
}

#ifndef GAME_NATIVE_BUILD
template <class F>
DWORD WINAPI RunThread(void* p) {
  (*static_cast<F*>(p))();
  return 0;
}
#endif

// Runs f on a thread with a stack of the given size.
template <class F>
void RunOnSmallStack(size_t bytes, F f) {
#ifdef GAME_NATIVE_BUILD
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, [](void* p) -> void* {
              (*static_cast<F*>(p))();
              return nullptr;
            }, &f), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
#else
  HANDLE thread = CreateThread(nullptr, bytes, RunThread<F>, &f,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
#endif
}

TEST_F(FrameTest, AdversarialKeysSortOnASmallStack) {
  // 65536 distinct keys laid out so that the sort's left parts nest 4000 deep: the first
  // partition splits off the 8001 lowest keys, and every later partition of them leaves
  // all but two on its left, with the maximum at the part's end and the second largest at
  // its middle. Built by following the positions through the partitions' swaps.
  const int n = P3D_MAX_POLYGONS, low = 8000;
  std::vector<int> at(n);  // the polygon at each position
  for (int i = 0; i < n; ++i) at[i] = i;
  std::vector<int64_t> key(n, -1);
  std::mt19937 random(65536);
  const int middle = (n - 1) / 2;
  key[at[middle]] = low;
  std::vector<int64_t> high;
  for (int64_t k = low + 1; k < n; ++k) high.push_back(k);
  std::shuffle(high.begin(), high.end(), random);
  for (int i = low; i < n; ++i) {
    if (i != middle) key[at[i]] = high.back(), high.pop_back();
  }
  std::swap(at[low], at[middle]);
  int64_t next = low - 1;
  int last = low;
  while (last >= 16) {
    const int mid = last / 2;
    key[at[mid]] = next--;
    std::swap(at[mid], at[last - 1]);
    last -= 2;
    key[at[last]] = next--;
  }
  std::vector<int64_t> rest;
  for (int64_t k = 0; k <= next; ++k) rest.push_back(k);
  std::shuffle(rest.begin(), rest.end(), random);
  for (int i = 0; i < n; ++i) {
    if (key[i] < 0) key[i] = rest.back(), rest.pop_back();
  }
  ASSERT_TRUE(rest.empty() && high.empty());
  g_p3dPolygonCount = n;
  for (int i = 0; i < n; ++i) g_p3dPolygonList[i].key = key[i];
  RunOnSmallStack(64 << 10, [] { BuildDrawList(); });
  for (int i = 0; i < n; ++i) ASSERT_EQ(g_p3dDrawOrder[i]->key, i);
}

TEST_F(FrameTest, RenderDrawsOnlyIntoTheLiveTargetOfItsSizeAndKeepsTheLists) {
  P3dModel* model = TriangleModel();
  const P3dMaterial added = {0x404040, nullptr, 3};
  SetMaterial(model, 0, &added);
  SetAmbientLight(1, 1, 1);
  Place(model, 0, 0, 10);
  RenderScene();
  EXPECT_EQ(Pixel(32, 24), 0xFF404040u);
  RenderScene();  // equal depths do not pass the z test
  EXPECT_EQ(Pixel(32, 24), 0xFF404040u);
  std::memset(g_p3dZBuffer, 0, 64 * 48 * 4);
  RenderScene();  // the lists stay: drawn again, added again
  EXPECT_EQ(Pixel(32, 24), 0xFF808080u);
  EXPECT_EQ(g_p3dPolygonCount, 1);

  // The slot's plane replaced by one of another size: nothing is drawn.
  Plane* other = PlacePlane(3, 32, 48, 32);
  RenderScene();
  EXPECT_EQ(other->bits[(47 - 24) * other->stride + 32 * 4 - 4], 0);
  // Freed: nothing is touched.
  ReplaceSlotPlane(3, nullptr);
  RenderScene();
  target_ = PlacePlane(3, 64, 48, 32);
  Init3D(target_, 32.0f, 1.0f, 100.0f);
  Shutdown3D();  // no z-buffer: the frame still fills, and nothing is drawn
  model = TriangleModel();
  ClearScene();
  Place(model, 0, 0, 10);
  EXPECT_EQ(g_p3dPolygonCount, 1);
  RenderScene();
  EXPECT_EQ(Pixel(32, 24), 0u);
}

TEST_F(FrameTest, PolygonsWithoutALiveTextureAreSkipped) {
  ModelBytes m;
  m.Head(6, 2, 20.0f);
  m.Vertex(-1, -1, 0);
  m.Vertex(0, 1, 0);
  m.Vertex(1, -1, 0);
  m.Vertex(4, -1, 0);
  m.Vertex(5, 1, 0);
  m.Vertex(6, -1, 0);
  m.Face(0, 1, 2, 0);
  m.Face(3, 4, 5, 1);
  P3dModel* model = LoadBytes(m);
  Plane* texture = PlacePlane(5, 4, 4, 24);
  std::memset(texture->bits, 0x60, texture->stride * 4);
  const P3dMaterial textured = {0, texture, 6}, flat = {0x303030, nullptr, 0};
  SetMaterial(model, 0, &textured);
  SetMaterial(model, 1, &flat);
  SetAmbientLight(1, 1, 1);
  Place(model, 0, 0, 10);
  ReplaceSlotPlane(5, nullptr);
  RenderScene();
  EXPECT_EQ(Pixel(32, 24), 0u);              // the textured face: its texture is gone
  EXPECT_EQ(Pixel(32 + 16, 24), 0xFF303030u);  // the flat one is drawn
}

}  // namespace
