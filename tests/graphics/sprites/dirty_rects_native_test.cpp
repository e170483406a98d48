// The dirty-rectangle list: the sweep against a plain reference of the rules (a per-pixel
// "inside some clipped rectangle" mask, then the copy), each pixel written once, the full
// list's collapse, the unequal-depth paths and the clipping results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/sprites/dirty_rects.h"
#include "tests/graphics/blend/blit_test_support.h"

namespace {

// The area and source origin of a copy, by the rules, in 64 bits; false when empty.
bool ReferenceArea(const Plane* dst, int32_t x, int32_t y, const Plane* src, const Rect* given,
                   Rect* area, int64_t* sl, int64_t* st) {
  const int64_t sw = GetPlaneWidth(src), sh = GetPlaneHeight(src);
  int64_t l = given ? given->left : 0, t = given ? given->top : 0;
  const int64_t r = given ? given->right : sw, b = given ? given->bottom : sh;
  int64_t al = std::max<int64_t>(x, dst->clip.left), at = std::max<int64_t>(y, dst->clip.top);
  int64_t ar = std::min<int64_t>(x + (r - l), dst->clip.right);
  int64_t ab = std::min<int64_t>(y + (b - t), dst->clip.bottom);
  if (ar <= al || ab <= at) return false;
  l += al - x, t += at - y;
  if (given) {
    int64_t sr = l + (ar - al), sb = t + (ab - at);
    const int64_t nl = std::max<int64_t>(l, 0), nt = std::max<int64_t>(t, 0);
    sr = std::min(sr, sw), sb = std::min(sb, sh);
    if (sr <= nl || sb <= nt) return false;
    al += nl - l, at += nt - t, l = nl, t = nt;
    ar = std::min(ar, al + (sr - l)), ab = std::min(ab, at + (sb - t));
  }
  *area = {int32_t(al), int32_t(at), int32_t(ar), int32_t(ab)};
  *sl = l, *st = t;
  return true;
}

// Copies pixel (u, v) of src into (x, y) of dst by the depth rules of the row sweep, or
// of CopyPlane when `block` (natively CopyPlane's GDI path draws nothing).
void ReferencePixel(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t u, int32_t v,
                    bool block) {
  const int db = GetPlaneBitCount(dst) / 8, sb = GetPlaneBitCount(src) / 8;
  uint8_t* d = GetPlanePixelAddress(dst, x, y);
  const uint8_t* s = GetPlanePixelAddress(src, u, v);
  if (db == sb) {
    std::memcpy(d, s, db);
  } else if (!block && sb == 1 && db >= 3) {
    const RgbQuad q = GetPlanePaletteEntries(src)[s[0]];
    d[0] = q.blue, d[1] = q.green, d[2] = q.red;
  } else if (block && sb == 3 && db == 4) {
    std::memcpy(d, s, 3), d[3] = 255;
  } else if (block && sb == 4 && db == 3) {
    std::memcpy(d, s, 3);
  }
}

std::vector<int> g_writes;
int32_t g_writesWidth;
void CountSpan(int32_t left, int32_t right, int32_t y) {
  for (int32_t x = left; x < right; ++x) ++g_writes[y * g_writesWidth + x];
}

Rect RandomRect(TestRng& rng, int32_t w, int32_t h) {
  switch (rng.Next() % 6) {
    case 0: return {rng.Range(-5, w), rng.Range(-5, h), rng.Range(-5, w + 5), rng.Range(-5, h + 5)};
    case 1: {  // outside
      const int32_t l = w + rng.Range(0, 5);
      return {l, 0, l + 3, h};
    }
    case 2: return {-10, -10, w + 10, h + 10};  // covers everything
    default: {
      const int32_t l = rng.Range(-3, w), t = rng.Range(-3, h);
      return {l, t, l + rng.Range(0, 9), t + rng.Range(0, 9)};
    }
  }
}

TEST(CopyDirtyRects, MatchesTheMaskReferenceAndWritesEachPixelOnce) {
  const struct {
    int dst, src;
  } pairs[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {3, 1}, {4, 1}, {2, 3}, {4, 3}, {3, 4}, {1, 4}};
  TestRng rng(21);
  g_dirtySpanHook = CountSpan;
  for (const auto& pair : pairs) {
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE(testing::Message() << pair.dst << "<-" << pair.src << " round " << round);
      const int32_t w = rng.Range(1, 40), h = rng.Range(1, 30);
      Plane* dst = MakeTestPlane(rng, w, h, pair.dst);
      Plane* src = MakeTestPlane(rng, rng.Range(1, 40), rng.Range(1, 30), pair.src);
      Rect clip = {rng.Range(-2, w), rng.Range(-2, h), rng.Range(0, w + 2), rng.Range(0, h + 2)};
      if (rng.OneIn(3)) clip = {0, 0, w, h};
      SetPlaneClip(dst, &clip);
      Rect given = RandomRect(rng, GetPlaneWidth(src), GetPlaneHeight(src));
      const bool with_rect = !rng.OneIn(3);
      const int32_t x = rng.Range(-8, w), y = rng.Range(-8, h);
      const int32_t count = rng.OneIn(10) ? DIRTY_RECT_MAX : rng.Range(0, 12);
      const bool allow_block = rng.OneIn(4);
      ClearDirtyRects();
      for (int32_t i = 0; i < count; ++i) {
        Rect r = RandomRect(rng, w, h);
        if (!allow_block && r.left < 0) r.left = rng.Range(1, 3);  // keep the sweep in play
        AddDirtyRect(&r);
      }
      std::vector<Rect> listed(g_dirtyRects, g_dirtyRects + g_dirtyRectCount);

      Plane* want = ClonePlane(dst);
      Rect area;
      int64_t sl = 0, st = 0;
      const bool any = ReferenceArea(dst, x, y, src, with_rect ? &given : nullptr, &area, &sl, &st);
      int32_t want_result = 1;
      bool want_kept = false, block = false;
      const bool sweeps = pair.dst == pair.src || (pair.src == 1 && pair.dst >= 3);
      std::vector<int> want_writes(w * h, 0);
      if (listed.empty()) {
      } else if (!any) {
        want_result = 0, want_kept = true;
      } else {
        for (const Rect& r : listed)
          if (std::max(r.left, area.left) == area.left && std::max(r.top, area.top) == area.top &&
              std::min(r.right, area.right) == area.right &&
              std::min(r.bottom, area.bottom) == area.bottom)
            block = true;
        for (int32_t v = area.top; v < area.bottom; ++v)
          for (int32_t u = area.left; u < area.right; ++u) {
            bool inside = block;
            for (const Rect& r : listed)
              inside |= u >= r.left && u < r.right && v >= r.top && v < r.bottom;
            if (inside && sweeps && !block) want_writes[v * w + u] = 1;
            if (inside)
              ReferencePixel(want, u, v, src, int32_t(u - area.left + sl), int32_t(v - area.top + st),
                             block);
          }
      }
      g_writesWidth = w;
      // The sweep's spans: nowhere outside the mask, each pixel at most once.
      g_writes.assign(w * h, 0);
      EXPECT_EQ(CopyDirtyRects(dst, x, y, src, with_rect ? &given : nullptr), want_result);
      // A block between depths CopyPlane does not widen itself goes to GDI: the test
      // below checks that one.
      const bool gdi = block && pair.dst != pair.src && pair.dst + pair.src != 7;
      if (!gdi) EXPECT_EQ(DiffPlanes(dst, want), "");
      EXPECT_EQ(g_dirtyRectCount, want_kept ? int32_t(listed.size()) : 0);
      if (want_kept)
        for (size_t i = 0; i < listed.size(); ++i)
          EXPECT_EQ(std::memcmp(&listed[i], &g_dirtyRects[i], sizeof(Rect)), 0);
      EXPECT_TRUE(g_writes == want_writes);
      DeletePlane(dst), DeletePlane(src), DeletePlane(want);
    }
  }
  g_dirtySpanHook = nullptr;
}

TEST(AddDirtyRect, AFullListBecomesTheBoundingBox) {
  ClearDirtyRects();
  EXPECT_EQ(AddDirtyRect(nullptr), 0);
  EXPECT_EQ(g_dirtyRectCount, 0);
  for (int32_t i = 0; i < DIRTY_RECT_MAX; ++i) {
    const Rect r = i == 7 ? Rect{-500, -500, -600, 900} : Rect{i, 10, i + 1, 11};  // one empty
    ASSERT_EQ(AddDirtyRect(&r), 1);
  }
  const Rect last = {3, -4, 5, 6};
  EXPECT_EQ(AddDirtyRect(&last), 0);
  ASSERT_EQ(g_dirtyRectCount, 1);
  const Rect box = g_dirtyRects[0];
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, -4);
  EXPECT_EQ(box.right, DIRTY_RECT_MAX);
  EXPECT_EQ(box.bottom, 11);
  EXPECT_EQ(AddDirtyRect(&last), 1);
  EXPECT_EQ(g_dirtyRectCount, 2);
}

TEST(CopyDirtyRects, UnequalDepthsCopyOnlyInTheBlockCase) {
  TestRng rng(5);
  Plane* dst = MakeTestPlane(rng, 8, 8, 4);
  Plane* src = MakeTestPlane(rng, 8, 8, 3);
  Plane* before = ClonePlane(dst);
  ClearDirtyRects();
  // The sweep: 24 into 32 bits copies nothing, but empties the list.
  const Rect part = {1, 1, 4, 4};
  AddDirtyRect(&part);
  EXPECT_EQ(CopyDirtyRects(dst, 0, 0, src, nullptr), 1);
  EXPECT_EQ(g_dirtyRectCount, 0);
  EXPECT_EQ(DiffPlanes(dst, before), "");
  // One rectangle over the whole area goes through CopyPlane, which widens the pixels.
  const Rect all = {-1, -1, 9, 9};
  AddDirtyRect(&part);
  AddDirtyRect(&all);
  EXPECT_EQ(CopyDirtyRects(dst, 0, 0, src, nullptr), 1);
  EXPECT_EQ(g_dirtyRectCount, 0);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const uint8_t* d = GetPlanePixelAddress(dst, x, y);
      EXPECT_EQ(std::memcmp(d, GetPlanePixelAddress(src, x, y), 3), 0);
      EXPECT_EQ(d[3], 255);
    }
  // 24 bits into 16: nothing, still emptied.
  Plane* sixteen = MakeTestPlane(rng, 8, 8, 2);
  Plane* sixteen_before = ClonePlane(sixteen);
  AddDirtyRect(&part);
  EXPECT_EQ(CopyDirtyRects(sixteen, 0, 0, src, nullptr), 1);
  EXPECT_EQ(g_dirtyRectCount, 0);
  EXPECT_EQ(DiffPlanes(sixteen, sixteen_before), "");
  // An 8-bit source over the whole area goes to GDI's copy, which maps it through the
  // source palette under Windows and draws nothing in the native build.
  Plane* indexed = MakeTestPlane(rng, 8, 8, 1);
  Plane* wide = MakeTestPlane(rng, 8, 8, 3);
  Plane* wide_before = ClonePlane(wide);
  AddDirtyRect(&all);
  EXPECT_EQ(CopyDirtyRects(wide, 0, 0, indexed, nullptr), 1);
  EXPECT_EQ(g_dirtyRectCount, 0);
#ifdef GAME_NATIVE_BUILD
  EXPECT_EQ(DiffPlanes(wide, wide_before), "");
#else
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const RgbQuad q = GetPlanePaletteEntries(indexed)[*GetPlanePixelAddress(indexed, x, y)];
      const uint8_t* d = GetPlanePixelAddress(wide, x, y);
      EXPECT_TRUE(d[0] == q.blue && d[1] == q.green && d[2] == q.red) << x << "," << y;
    }
#endif
  for (Plane* p : {dst, src, before, sixteen, sixteen_before, indexed, wide, wide_before})
    DeletePlane(p);
}

TEST(CopyDirtyRects, ClippingResults) {
  TestRng rng(6);
  Plane* dst = MakeTestPlane(rng, 20, 20, 1);
  Plane* src = MakeTestPlane(rng, 30, 30, 1);
  Plane* before = ClonePlane(dst);
  const Rect r = {0, 0, 5, 5};
  ClearDirtyRects();
  EXPECT_EQ(CopyDirtyRects(dst, 0, 0, src, nullptr), 1);  // empty list
  AddDirtyRect(&r);
  EXPECT_EQ(CopyDirtyRects(nullptr, 0, 0, src, nullptr), 0);
  EXPECT_EQ(CopyDirtyRects(dst, 20, 0, src, nullptr), 0);  // wholly outside the clip
  const Rect off = {40, 40, 50, 50};
  EXPECT_EQ(CopyDirtyRects(dst, 0, 0, src, &off), 0);  // source area outside the source
  ASSERT_EQ(g_dirtyRectCount, 1);
  EXPECT_EQ(g_dirtyRects[0].right, 5);
  EXPECT_EQ(DiffPlanes(dst, before), "");
  // A negative origin: page pixel u shows source pixel u - 10, and the area shrinks to it.
  const Rect origin = {-10, -10, 20, 20};
  const Rect whole = {0, 0, 20, 20};
  AddDirtyRect(&whole);
  EXPECT_EQ(CopyDirtyRects(dst, 0, 0, src, &origin), 1);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      const uint8_t want = x >= 10 && y >= 10 ? *GetPlanePixelAddress(src, x - 10, y - 10)
                                              : *GetPlanePixelAddress(before, x, y);
      EXPECT_EQ(*GetPlanePixelAddress(dst, x, y), want) << x << "," << y;
    }
  for (Plane* p : {dst, src, before}) DeletePlane(p);
}

}  // namespace
