// Effect grids: the renderer against a plain per-pixel reference of its rule over meshes
// from every generator and meshes written directly (values far out of range included),
// the slot rules, the height buffer's blob and water steps, and planes freed or replaced
// under a live grid.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "graphics/effects/effect_grid.h"
#include "graphics/effects/effects.h"
#include "graphics/planes/plane_table.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/effects/effect_reference.h"

namespace {

class Grids : public ::testing::Test {
 protected:
  void SetUp() override { PrepareBlitTables(5); }
  void TearDown() override {
    for (uint32_t s = 0; s < EFFECT_GRID_SLOTS; ++s) FreeEffectGridSlot(s);
    FreeAllPlanes();
    g_multiThreading = 0;
    g_effectRandSource = nullptr;
  }
  // Slot n gets a w x h plane of random pixels.
  Plane* Make(uint32_t n, int32_t w, int32_t h, int bits) {
    EXPECT_EQ(CreatePlane(n, w, h, bits), 1);
    Plane* p = GetPlane(n);
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* row = GetPlanePixelAddress(p, 0, y);
      for (int32_t i = 0; i < w * bits / 8; ++i) row[i] = static_cast<uint8_t>(rng_.Next());
    }
    return p;
  }
  // Renders slot 0 and compares with the reference over what the destination held.
  void ExpectRendered(uint32_t slot) {
    EffectGrid* g = EffectGridInSlot(slot);
    Image want = ReadImage(g->dst);
    RefRenderGrid(g, &want, ReadImage(g->src));
    ASSERT_TRUE(EffectGridDrawable(slot));
    EXPECT_EQ(RenderEffectGrid(g), 1);
    EXPECT_EQ(ReadImage(g->dst).px, want.px);
  }
  TestRng rng_{41};
};

TEST_F(Grids, EveryGeneratorRendersByTheRule) {
  for (int bits : {8, 16, 24, 32}) {
    for (int32_t mt : {0, 1}) {
      g_multiThreading = mt;
      Make(1, 97, 75, bits);
      Make(2, 53, 41, bits);
      const Rect d = {3, 5, 90, 70}, s = {4, 2, 50, 39};
      EffectGrid* g = InitEffectGridSlot(0, 1, &d, 2, &s);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->columns, 87 / 8);
      EXPECT_EQ(g->rows, 65 / 8);
      SCOPED_TRACE(testing::Message() << bits << " bits");
      FillGridRotate(g, 20, 15, 70000, 300);
      ExpectRendered(0);
      FillGridLand(g, 900, 100, 400);
      ExpectRendered(0);
      FillGridBall(g, 120, 50, 700);
      ExpectRendered(0);
      FillGridWhirl(g, 3);
      ExpectRendered(0);
      FillGridRaster(g, 0x123456, 37, 9);
      ExpectRendered(0);
      FillGridRaster(g, -1, -1, INT_MAX);
      ExpectRendered(0);
      EXPECT_EQ(FillGridBlob(g, 40, 30, 20, 900), 1);
      EXPECT_EQ(FillGridWater(g), 1);
      ExpectRendered(0);
      // Written by the script: anything at all, extremes included.
      const int32_t edges[] = {INT_MIN, INT_MAX, -1, 0, 1, -256, 1 << 19, -(1 << 19)};
      for (int32_t k = 0; k < (g->rows + 1) * (g->columns + 1) * 2; ++k)
        g->mesh[k] = rng_.OneIn(3) ? edges[rng_.Next() % 8] : static_cast<int32_t>(rng_.Next());
      ExpectRendered(0);
    }
  }
}

TEST_F(Grids, AGridIntoItsOwnPlaneReadsTheSourceAsItWas) {
  g_multiThreading = 1;
  Make(3, 300, 260, 32);
  EffectGrid* g = InitEffectGridSlot(2, 3, nullptr, 3, nullptr);
  ASSERT_NE(g, nullptr);
  FillGridRotate(g, 150, 130, 65536, 200);
  ExpectRendered(2);
}

TEST_F(Grids, IdentityMeshesShowTheSource) {
  // Rotation about the centre by 0 at 1:1, and a raster of amplitude 0, map the source
  // onto a destination of its own size pixel for pixel (sizes that divide 2048, so that
  // grid units lose nothing).
  Make(1, 64, 32, 24);
  Make(2, 64, 32, 24);
  EffectGrid* g = InitEffectGridSlot(7, 1, nullptr, 2, nullptr);
  ASSERT_NE(g, nullptr);
  FillGridRotate(g, 32, 24, 65536, 0);
  EXPECT_EQ(RenderEffectGrid(g), 1);
  EXPECT_EQ(DiffPlanes(GetPlane(1), GetPlane(2)), "");
  Make(1, 64, 32, 24);
  g = InitEffectGridSlot(7, 1, nullptr, 2, nullptr);
  FillGridRaster(g, 777, 0, 0);
  EXPECT_EQ(RenderEffectGrid(g), 1);
  EXPECT_EQ(DiffPlanes(GetPlane(1), GetPlane(2)), "");
  // X = Y = 0 everywhere: the source's top-left pixel (of the clipped rectangle).
  const Rect s = {5, 6, 60, 40};
  g = InitEffectGridSlot(7, 1, nullptr, 2, &s);
  std::memset(g->mesh, 0, static_cast<size_t>(g->rows + 1) * (g->columns + 1) * 8);
  EXPECT_EQ(RenderEffectGrid(g), 1);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x)
      ASSERT_EQ(std::memcmp(GetPlanePixelAddress(GetPlane(1), x, y),
                            GetPlanePixelAddress(GetPlane(2), 5, 6), 3), 0);
}

TEST_F(Grids, SlotsAndCells) {
  Make(1, 100, 100, 32);
  Make(2, 100, 100, 32);
  Plane* before = ClonePlane(GetPlane(1));
  EXPECT_EQ(InitEffectGridSlot(8, 1, nullptr, 2, nullptr), nullptr);
  EXPECT_EQ(InitEffectGridSlot(static_cast<uint32_t>(-1), 1, nullptr, 2, nullptr), nullptr);
  EXPECT_EQ(FreeEffectGridSlot(8), 0);
  EXPECT_EQ(FreeEffectGridSlot(0), 1);  // an empty slot
  EXPECT_EQ(EffectGridInSlot(0), nullptr);
  EXPECT_FALSE(EffectGridDrawable(0));
  EXPECT_FALSE(EffectGridDrawable(static_cast<uint32_t>(-5)));
  Make(3, 100, 100, 16);
  EXPECT_EQ(InitEffectGridSlot(0, 1, nullptr, 3, nullptr), nullptr);  // unequal bit counts
  EXPECT_EQ(InitEffectGridSlot(0, 1, nullptr, 9, nullptr), nullptr);  // no plane
  const Rect outside = {200, 0, 300, 10};
  EXPECT_EQ(InitEffectGridSlot(0, 1, &outside, 2, nullptr), nullptr);
  // 100 x 100 pixels: 12 x 12 cells; the last 4 columns and rows are never drawn.
  EffectGrid* g = InitEffectGridSlot(0, 1, nullptr, 2, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->columns, 12);
  EXPECT_EQ(g->rows, 12);
  FillGridWhirl(g, 5);
  EXPECT_EQ(RenderEffectGrid(g), 1);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      if (x < 96 && y < 96) continue;
      ASSERT_EQ(std::memcmp(GetPlanePixelAddress(GetPlane(1), x, y),
                              GetPlanePixelAddress(before, x, y), 4), 0);
    }
  // ef_init on a used slot frees the old grid first (ASan sees a leak or a double free).
  EffectGrid* again = InitEffectGridSlot(0, 1, nullptr, 2, nullptr);
  ASSERT_NE(again, nullptr);
  // A destination lower than 8 pixels: no cells, nothing drawn, generators change nothing.
  const Rect flat = {0, 0, 100, 7};
  EffectGrid* none = InitEffectGridSlot(1, 1, &flat, 2, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->rows, 0);
  none->mesh[0] = 12345;
  FillGridRotate(none, 1, 1, 65536, 5);
  EXPECT_EQ(none->mesh[0], 12345);
  EXPECT_EQ(RenderEffectGrid(none), 1);
  DeletePlane(before);
}

TEST_F(Grids, PlanesFreedOrReplacedUnderALiveGrid) {
  Make(1, 64, 64, 32);
  Make(2, 64, 64, 32);
  ASSERT_NE(InitEffectGridSlot(0, 1, nullptr, 2, nullptr), nullptr);
  EXPECT_TRUE(EffectGridDrawable(0));
  FreePlane(2);  // gfree
  EXPECT_FALSE(EffectGridDrawable(0));
  Make(2, 32, 32, 32);  // galloc into the same slot: a new, smaller plane
  EXPECT_FALSE(EffectGridDrawable(0));
  Make(2, 64, 64, 16);  // and one of another depth
  EXPECT_FALSE(EffectGridDrawable(0));
  Make(1, 64, 64, 32);  // the destination replaced while the source stays
  Make(2, 64, 64, 32);
  ASSERT_NE(InitEffectGridSlot(0, 1, nullptr, 2, nullptr), nullptr);
  FreePlane(1);
  EXPECT_FALSE(EffectGridDrawable(0));
  Make(1, 64, 64, 32);
  ASSERT_NE(InitEffectGridSlot(0, 1, nullptr, 2, nullptr), nullptr);
  EXPECT_TRUE(EffectGridDrawable(0));
  // A record whose rectangle a script moved past the plane does not draw either.
  EffectGrid* g = EffectGridInSlot(0);
  g->srcLeft = 10;
  EXPECT_FALSE(EffectGridDrawable(0));
  g->srcLeft = 0;
  g->columns = 9;
  EXPECT_FALSE(EffectGridDrawable(0));
  g->columns = 8;
  EXPECT_TRUE(EffectGridDrawable(0));
  // Pointers a script wrote into the record are neither drawn through nor freed.
  int32_t* mesh = g->mesh;
  int32_t stray[4];
  g->mesh = stray;
  EXPECT_FALSE(EffectGridDrawable(0));
  EXPECT_EQ(FreeEffectGridSlot(0), 1);  // frees the grid's own mesh (ASan: no leak, no bad free)
  (void)mesh;
  ASSERT_NE(InitEffectGridSlot(0, 1, nullptr, 2, nullptr), nullptr);
  // Shutdown: every plane goes first, then the grids, which never read them.
  FreeAllPlanes();
  for (EffectGrid*& grid : g_effectGrids) {
    DeleteEffectGrid(grid);
    grid = nullptr;
  }
}

TEST_F(Grids, BlobAndWater) {
  Make(1, 64, 48, 8);
  Make(2, 64, 48, 8);
  EffectGrid* g = InitEffectGridSlot(0, 1, nullptr, 2, nullptr);  // 8 x 6 cells
  ASSERT_NE(g, nullptr);
  FillGridRaster(g, 0, 0, 0);
  std::vector<int32_t> mesh(g->mesh, g->mesh + 9 * 7 * 2);
  // Radius 16 (r = 2 cells) at pixel (24, 16): cell (3, 2); depth 100.
  EXPECT_EQ(FillGridBlob(g, 24, 16, 9, 100), 1);
  EXPECT_EQ(std::vector<int32_t>(g->mesh, g->mesh + mesh.size()), mesh);  // mesh unchanged
  uint32_t offsets[2];
  std::memcpy(offsets, g->heights, 8);
  const int32_t e = (6 + 3) * (8 + 3);
  EXPECT_EQ(offsets[0], 8u);
  EXPECT_EQ(offsets[1], 8u + 2 * e);
  const int16_t* cur = reinterpret_cast<const int16_t*>(g->heights + 8);
  auto at = [&](const int16_t* m, int32_t r, int32_t c) { return m[r * 11 + c]; };
  // r = 2: offsets -2..1; D <= 2: entry (2 + i + 1, 3 + j + 1) = trunc((2 - D) 100 / 2).
  EXPECT_EQ(at(cur, 3, 4), 100);  // D = 0
  EXPECT_EQ(at(cur, 2, 4), 50);   // D = 1
  EXPECT_EQ(at(cur, 2, 3), 29);   // D = sqrt 2: (2 - 1.414) x 50 = 29.28
  EXPECT_EQ(at(cur, 1, 4), 0);    // D = 2
  EXPECT_EQ(at(cur, 4, 5), 29);
  EXPECT_EQ(at(cur, 5, 4), 0);    // i = 2 is outside -r <= i < r
  // One water step: A (the blob, the older state) := t - (t >> 3) with t = (the eight
  // neighbours in B) / 4 - A; B is still zero. Then the offsets are exchanged.
  std::vector<int16_t> blob(cur, cur + e);
  EXPECT_EQ(FillGridWater(g), 1);
  std::memcpy(offsets, g->heights, 8);
  EXPECT_EQ(offsets[0], 8u + 2 * e);
  EXPECT_EQ(offsets[1], 8u);
  const int16_t* written = cur;
  for (int32_t r = 1; r <= 7; ++r)
    for (int32_t c = 1; c <= 9; ++c) {
      const int16_t t = static_cast<int16_t>(0 - blob[r * 11 + c]);
      EXPECT_EQ(at(written, r, c), static_cast<int16_t>(t - (t >> 3))) << r << "," << c;
    }
  // The mesh moves by the height differences: point (2, 3) = entry (3, 4).
  const int32_t* p = g->mesh + (2 * 9 + 3) * 2;
  const int32_t dx = 3 * 64 / 8 + at(written, 3, 4) - at(written, 3, 5);
  const int32_t dy = 2 * 48 / 6 + at(written, 3, 4) - at(written, 4, 4);
  EXPECT_EQ(p[0], dx * 2048 / 64 * 256);
  EXPECT_EQ(p[1], dy * 2048 / 48 * 256);
  ExpectRendered(0);
  // Repeated steps spread the ripples and fade them: the heights stay bounded.
  for (int k = 0; k < 200; ++k) EXPECT_EQ(FillGridWater(g), 1);
  int32_t peak = 0;
  const int16_t* now = reinterpret_cast<const int16_t*>(g->heights + 8);
  for (int32_t k = 0; k < 2 * e; ++k) peak = std::max<int32_t>(peak, std::abs(now[k]));
  EXPECT_LT(peak, 100);
  // Offsets a script broke are set right before use.
  const uint32_t broken[2] = {0xFFFFFF00u, 3};
  std::memcpy(g->heights, broken, 8);
  EXPECT_EQ(FillGridWater(g), 1);
}

TEST_F(Grids, RandomBlobCentresOnSmallGrids) {
  // 3 x 2 cells with r = 2: the random ranges (3 - 4, 2 - 4) are empty: the middle cell.
  g_effectRandSource = [] { return 12345; };
  Make(1, 24, 16, 32);
  Make(2, 24, 16, 32);
  EffectGrid* g = InitEffectGridSlot(0, 1, nullptr, 2, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(FillGridBlob(g, -1, -1, 9, 64), 1);
  const int16_t* cur = reinterpret_cast<const int16_t*>(g->heights + 8);
  EXPECT_EQ(cur[(1 + 1) * 6 + 1 + 1], 64);  // centre cell (1, 1): columns / 2, rows / 2
  // A wide grid draws the centre: 12345 mod (12 - 4) + 2 + 1 = 4.
  Make(3, 96, 16, 32);
  EffectGrid* w = InitEffectGridSlot(1, 3, nullptr, 3, nullptr);
  EXPECT_EQ(FillGridBlob(w, -1, 8, 9, 64), 1);
  const int16_t* wm = reinterpret_cast<const int16_t*>(w->heights + 8);
  EXPECT_EQ(wm[(1 + 1) * 15 + 4 + 1], 64);  // cy = (8 + 7) >> 3 = 1
  // Huge radii only visit the grid.
  EXPECT_EQ(FillGridBlob(w, 5, 5, INT_MAX, 1000), 1);
  EXPECT_EQ(FillGridBlob(w, INT_MAX, INT_MAX, INT_MIN, -1000), 1);
}

TEST_F(Grids, BallAndWhirlMeshesStayAsFirstComputed) {
  // Taken from the first run (the last bits of libm's results are not fixed by the rules):
  // a change here means the generators changed.
  Make(1, 32, 24, 32);
  Make(2, 40, 30, 32);
  EffectGrid* g = InitEffectGridSlot(0, 1, nullptr, 2, nullptr);  // 4 x 3 cells
  ASSERT_NE(g, nullptr);
  const int32_t ball[40] = {
      1349888, -1030912, 1323776, -1083392, 1297408, -1135872, 1271296, -1170688, 1258240, -1223168,
      1336832, -1030912, 1323776, -1083392, 1297408, -1118464, 1271296, -1170688, 1245184, -1223168,
      1336832, -1030912, 1310720, -1083392, 1284352, -1118464, 1271296, -1170688, 1245184, -1205760,
      1323776, -1013504, 1310720, -1065984, 1284352, -1118464, 1258240, -1170688, 1231872, -1205760};
  const int32_t whirl[40] = {
      209664, -104704, 340736, 52224, 379904, 262144, 419328, 366848, 524288, 419328,
      131072, -17408, 262144, 104704, 262144, 262144, 262144, 419328, 393216, 541696,
      0, 104704, 104704, 157184, 144128, 262144, 183296, 471808, 314368, 628992,
      -104704, 262144, -13056, 332032, 52224, 436736, 144128, 611584, 262144, 751360};
  FillGridBall(g, 120, 50, 700);
  EXPECT_EQ(std::vector<int32_t>(g->mesh, g->mesh + 40), std::vector<int32_t>(ball, ball + 40));
  FillGridWhirl(g, 3);
  EXPECT_EQ(std::vector<int32_t>(g->mesh, g->mesh + 40), std::vector<int32_t>(whirl, whirl + 40));
  // The whirl's centre point (h = 0, e = 0) takes 3 pi / 2 at radius 0: the centre itself.
  EXPECT_EQ(g->mesh[(1 * 5 + 2) * 2], 20 * 2048 / 40 * 256);
  EXPECT_EQ(g->mesh[(1 * 5 + 2) * 2 + 1], 15 * 2048 / 30 * 256);
}

}  // namespace
