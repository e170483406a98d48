// Every image effect on small planes of exact size with fuzzer-chosen depths, rectangles
// (int32 extremes included), clips, corners, amounts, cell sizes, angles and scales, in
// place or between two planes: the sanitizers see any read or write outside the planes,
// and the effects with a plain reference must match it byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/effects/effect_grid.h"
#include "graphics/effects/effects.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"
#include "tests/fuzz/pixel_fuzz_support.h"
#include "tests/graphics/effects/effect_reference.h"

// Decodes the input front to back into an operation, planes, rectangles and parameters, runs the
// effect on dst, and runs the reference on want, a clone taken before the effect. Return values
// and pixels must then agree wherever compare stays true; the other effects rely on the sanitizers
// alone, except the grid, which checks its own render. The random values live in globals shared by
// the fire effect and its reference, so they are refilled for each input.
int32_t g_mmx;
int DetectCpu() { return 1; }
void GetCpuFeatures(uint32_t out[4]) { out[0] = out[1] = out[2] = out[3] = 0; }

namespace {

// The fuzzer's bytes, with this target's coordinates.
struct Input : FuzzInput {
  // Hides the base's unsigned Word, so remainders taken below keep their sign: a % 9 ranges from
  // -8 to 8.
  int32_t Word() { return static_cast<int32_t>(FuzzInput::Word()); }
  // Mostly small values near the planes, sometimes any word.
  int32_t Coord() {
    // Bytes below 240 give -10 to 29, which reaches past every edge of planes of at most 24 by 16:
    // 239 % 40 - 10 is 29. The other 16 byte values draw a whole word.
    const uint8_t b = Byte();
    return b >= 240 ? Word() : static_cast<int32_t>(b % 40) - 10;
  }
  // The braces fix the order of the four reads from left to right, so the same input gives the
  // same rectangle.
  Rect AnyRect() { return {Coord(), Coord(), Coord(), Coord()}; }
};

Plane* MakePlane(Input& in, int32_t bytes) {
  const int32_t w = in.Byte() % 24 + 1, h = in.Byte() % 16 + 1;
  Plane* p = CreateDibPlane(w, h, bytes * 8);
  if (!p) return nullptr;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = GetPlanePixelAddress(p, 0, y);
    // Only pixel bytes are drawn from the input; any padding after them in the row is left alone.
    for (int32_t i = 0; i < w * bytes; ++i) row[i] = in.Byte();
  }
  if (in.Byte() & 1) {
    const Rect c = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
    SetPlaneClip(p, &c);
  }
  return p;
}

Plane* Clone(const Plane* p) {
  Plane* c = CreateDibPlane(GetPlaneWidth(p), GetPlaneHeight(p), GetPlaneBitCount(p));
  for (int32_t y = 0; y < GetPlaneHeight(p); ++y)
    std::memcpy(GetPlanePixelAddress(c, 0, y), GetPlanePixelAddress(p, 0, y),
                static_cast<size_t>(GetPlaneWidth(p)) * GetPlaneBitCount(p) / 8);
  // The reference has to be cut off by the same clip as the effect, or the pixels would differ at
  // its edges.
  c->clip = p->clip;
  return c;
}

// Takes size and depth from a alone, so b must match it, as a clone does. Row padding is not
// compared.
bool Same(const Plane* a, const Plane* b) {
  for (int32_t y = 0; y < GetPlaneHeight(a); ++y)
    if (std::memcmp(GetPlanePixelAddress(a, 0, y), GetPlanePixelAddress(b, 0, y),
                    static_cast<size_t>(GetPlaneWidth(a)) * GetPlaneBitCount(a) / 8))
      return false;
  return true;
}

std::vector<int32_t> g_values;
size_t g_next;
// Cycles through the list, so an effect may ask for more values than the eight stored; an empty
// list gives 0.
int32_t FixedRand() { return g_values.empty() ? 0 : g_values[g_next++ % g_values.size()]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = InitTables() != 0;
  if (!ready) return 0;
  Input in{{data, size}};
  const int32_t op = in.Byte() % 14;
  // An odd byte copies the source's depth, so equal depths are common while mixed ones still turn
  // up.
  const int32_t sb = in.Byte() % 4 + 1, db = in.Byte() & 1 ? sb : in.Byte() % 4 + 1;
  g_multiThreading = in.Byte() & 1;
  Plane* src = MakePlane(in, sb);
  const bool in_place = in.Byte() & 1;
  Plane* dst = in_place ? src : MakePlane(in, db);
  if (!src || !dst) return 0;
  Plane* want = Clone(dst);
  // In place, the reference must read the plane it is changing, just as the effect does. Otherwise
  // both read src, and the reference, running second, counts on the effect having left it
  // unchanged.
  Plane* want_src = in_place ? want : src;
  const Rect r = in.AnyRect(), r2 = in.AnyRect();
  const int32_t x = in.Coord(), y = in.Coord(), a = in.Word(), b = in.Word();
  const uint32_t key = in.Byte() & 1 ? EFFECT_NO_KEY : static_cast<uint32_t>(in.Word()) & 0xFFFFFF;
  g_values.clear();
  for (int i = 0; i < 8; ++i) g_values.push_back(in.Word() & 0x7FFF);
  // The fire effect must start at the first value, because its reference is handed the same list
  // from the beginning.
  g_next = 0;
  g_effectRandSource = FixedRand;
  int32_t got = 0, ref = got;
  bool compare = true;
  switch (op) {
    case 0:
      got = BlurPlaneHorizontal(dst, x, y, src, r, a & 0x1FF);
      // With differing depths the expected result is 0 and want stays as cloned, so the blur must
      // refuse and leave dst untouched. An amount of 0 runs but is not compared.
      ref = GetPlaneBitCount(dst) != GetPlaneBitCount(src) ? 0 : RefBlur(want, x, y, want_src, r, a & 0x1FF, false);
      compare = (a & 0x1FF) != 0;
      break;
    case 1:
      got = BlurPlaneVertical(dst, x, y, src, r, a & 0x1FF);
      ref = GetPlaneBitCount(dst) != GetPlaneBitCount(src) ? 0 : RefBlur(want, x, y, want_src, r, a & 0x1FF, true);
      compare = (a & 0x1FF) != 0;
      break;
    case 2:
      got = ApplyGradation(dst, x, y, src, r);
      ref = RefGradation(want, x, y, want_src, r);
      break;
    case 3:
      got = ApplyMosaic(dst, x, y, src, r, a % 9, b % 9);
      ref = RefMosaic(want, x, y, want_src, r, a % 9, b % 9);
      // Compared only if a cell side exceeds 1: a = 11 gives 2 and counts, while a = 10 with b =
      // -4 gives 1 and -4 and does not.
      compare = a % 9 > 1 || b % 9 > 1;
      break;
    case 4:
      // ApplyMonotone takes no colours, so the ramp has to be built from them first.
      BuildMonotoneRamp(static_cast<uint32_t>(a) & 0xFFFFFF, static_cast<uint32_t>(b) & 0xFFFFFF);
      got = ApplyMonotone(dst, r);
      ref = RefMonotone(want, r, static_cast<uint32_t>(a) & 0xFFFFFF, static_cast<uint32_t>(b) & 0xFFFFFF);
      break;
    case 5:
      got = ScrollPlane(dst, r, a, b);
      ref = RefScroll(want, r, a, b);
      break;
    case 6:
      got = TilePlane(dst, r, src, r2, a, b);
      ref = RefTile(want, r, want_src, r2, a, b);
      break;
    case 7:
      got = ApplyFire(dst, r);
      ref = RefFire(want, r, g_values);
      break;
    case 8:
      ApplyNoise(dst, r, a);
      compare = false;
      break;
    case 9:
      ApplySlice(dst, r, a);
      compare = false;
      break;
    case 10:
      SmoothScalePlane(dst, r, src, r2, key);
      compare = false;
      break;
    case 11: {
      int32_t corners[8];
      int64_t wide[8];
      const int32_t reach = in.Byte() & 1 ? 64 : 400;
      // The remainder is signed, so a reach of 64 gives corners from -84 to 42, and 400 gives -532
      // to 266.
      for (int k = 0; k < 8; ++k) wide[k] = corners[k] = in.Word() % reach - reach / 3;
      const bool null_corners = in.Byte() & 1;
      if (null_corners) {
        const int64_t w = GetPlaneWidth(dst) - 1, h = GetPlaneHeight(dst) - 1;
        // Null corners must act as the plane's own: a 10 by 5 plane gives (0,0), (0,4), (9,4),
        // (9,0), which the reference receives explicitly.
        const int64_t d[8] = {0, 0, 0, h, w, h, w, 0};
        for (int k = 0; k < 8; ++k) wide[k] = d[k];
      }
      got = MapPlaneToQuad(dst, null_corners ? nullptr : corners, src, r2, key);
      ref = RefMapQuad(want, wide, want_src, r2, key);
      break;
    }
    case 13: {
      // A grid with cells chosen by the destination rectangle, a generator and then mesh
      // words from the input, rendered and compared with the renderer's rule.
      compare = false;
      EffectGrid* g = CreateEffectGrid(dst, r, src, r2);
      if (!g) break;
      switch (in.Byte() % 8) {
        case 0: FillGridRotate(g, in.Coord(), in.Coord(), in.Word(), in.Word()); break;
        case 1: FillGridLand(g, in.Word(), in.Word(), in.Word()); break;
        case 2: FillGridBall(g, in.Word(), in.Word(), in.Word()); break;
        case 3: FillGridWhirl(g, in.Word()); break;
        case 4: FillGridRaster(g, in.Word(), in.Word(), in.Word()); break;
        case 5: FillGridBlob(g, in.Coord(), in.Coord(), in.Word(), in.Word()); break;
        case 6:
          FillGridBlob(g, in.Coord(), in.Coord(), in.Byte() * 4, in.Word());
          // Runs one to four water steps: a byte of 6 gives k = 2, hence three calls.
          for (int k = in.Byte() % 4; k >= 0; --k) FillGridWater(g);
          break;
        default: break;
      }
      const int32_t words = (g->rows + 1) * (g->columns + 1) * 2;
      // Each grid point has two words, so 2 rows by 3 columns need 3 * 4 * 2 = 24. When the input
      // runs out, the remaining points keep what the generator left.
      for (int32_t k = 0; k < words && in.size; ++k) g->mesh[k] = in.Word();
      Image image = ReadImage(dst);
      // The expected image must be finished before the render, which in place overwrites the
      // source.
      RefRenderGrid(g, &image, ReadImage(src));
      if (RenderEffectGrid(g) != 1 || ReadImage(dst).px != image.px) __builtin_trap();
      DeleteEffectGrid(g);
      break;
    }
    case 12:
      RotatePlane(dst, r.left % 64, r.top % 64, r.right % 64, r.bottom % 64, src, r2, a, key);
      compare = false;
      break;
  }
  if (compare && (got != ref || !Same(dst, want))) {
    if (getenv("EFFECTS_FUZZ_DEBUG")) fprintf(stderr, "op %d %d->%d got %d ref %d\n", op, sb, db, got, ref);
    __builtin_trap();
  }
  g_effectRandSource = nullptr;
  DeletePlane(want);
  // In place, dst and src are one plane, which must be freed only once.
  if (!in_place) DeletePlane(dst);
  DeletePlane(src);
  return 0;
}
