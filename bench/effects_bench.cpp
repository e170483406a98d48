// The main image effects beside memcpy and pixman in one native i686 process (built and
// run by bench/effects_bench.sh) at 1920 x 1080: megapixels per second of destination,
// on one thread and with MultiThreading on, with their ratios.
#include <cpuid.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "graphics/blend/tables.h"
#include "graphics/effects/effect_grid.h"
#include "graphics/effects/effects.h"
#include "graphics/planes/plane_table.h"
#include "host/cpu_info.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"

namespace {

using bench::BestSeconds;

void Report(const char* subject, double rate, const char* reference, double ref_rate) {
  bench::Report(subject, rate, reference, ref_rate, "Mpix/s");
}

// The seed depends on the width alone, so Run's two full-size planes start with the same bytes
// (seed 12345 + 1920 = 14265) and the half-size one with others.
Plane* Filled(int32_t w, int32_t h) {
  Plane* p = CreateDibPlane(w, h, 32);
  uint32_t x = 12345u + static_cast<uint32_t>(w);
  // Covers stride * h bytes, row padding included, and takes the generator's top byte because its
  // low bits repeat after short periods.
  for (size_t i = 0; i < static_cast<size_t>(p->stride) * h; ++i)
    p->bits[i] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return p;
}

// The image borrows the plane's pixels without copying them, so the plane must outlive it;
// pixman_image_unref leaves those pixels alone.
pixman_image_t* ImageOf(const Plane* p) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, GetPlaneWidth(p), GetPlaneHeight(p),
                                  reinterpret_cast<uint32_t*>(p->bits), p->stride);
}

// pixman SRC from s to d through a transform and filter; the destination's pixels per second.
double Pixman(Plane* s, Plane* d, const pixman_transform_t& t, pixman_filter_t filter) {
  pixman_image_t* ps = ImageOf(s);
  pixman_image_t* pd = ImageOf(d);
  // The transform maps destination coordinates to source ones, so a scale of 0.5 enlarges twofold:
  // destination column 1000 samples near source column 500.
  pixman_image_set_transform(ps, &t);
  pixman_image_set_filter(ps, filter, nullptr, 0);
  // A turned destination reaches outside the source. Wrapping round gives those pixels source
  // colours too, where pixman's default would read them as transparent.
  pixman_image_set_repeat(ps, PIXMAN_REPEAT_NORMAL);
  const int32_t w = GetPlaneWidth(d), h = GetPlaneHeight(d);
  const double rate = 1e-6 * w * h / BestSeconds([&] {
    pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
  });
  pixman_image_unref(ps);
  pixman_image_unref(pd);
  return rate;
}

// The references are timed afresh in each call, so a ratio compares figures of the same pass,
// although the switch is meant for the effects and not for memcpy or pixman.
void Run(bool threads) {
  g_multiThreading = threads;
  std::printf("\n1920 x 1080, %s\n", threads ? "MultiThreading on" : "one thread");
  const int32_t w = 1920, h = 1080;
  const double mpix = 1e-6 * w * h;
  Plane* a = Filled(w, h);
  Plane* b = Filled(w, h);
  Plane* half = Filled(w / 2, h / 2);
  const Rect whole = {0, 0, w, h}, small = {0, 0, w / 2, h / 2};
  const size_t bytes = static_cast<size_t>(a->stride) * h;
  const double memcpy_rate = mpix / BestSeconds([&] { std::memcpy(b->bits, a->bits, bytes); });
  for (int32_t r : {1, 16, 127}) {
    char name[64];
    std::snprintf(name, sizeof name, "blur horizontal, radius %d", r);
    Report(name, mpix / BestSeconds([&] { BlurPlaneHorizontal(b, 0, 0, a, whole, r); }),
           "memcpy of the same bytes", memcpy_rate);
    std::snprintf(name, sizeof name, "blur vertical, radius %d", r);
    Report(name, mpix / BestSeconds([&] { BlurPlaneVertical(b, 0, 0, a, whole, r); }),
           "memcpy of the same bytes", memcpy_rate);
  }
  // Source and destination are one plane here, so each of the five repeats blurs the result of the
  // one before. The tests below then read the blurred a, which is why this one follows the blurs
  // from a into b.
  Report("blur horizontal in place, r 16", mpix / BestSeconds([&] { BlurPlaneHorizontal(a, 0, 0, a, whole, 16); }),
         "memcpy of the same bytes", memcpy_rate);

  pixman_transform_t up, down, turn;
  pixman_transform_init_scale(&up, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_transform_init_scale(&down, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
  const double angle = 30.0 * 3.14159265358979 / 180.0;
  pixman_transform_init_rotate(&turn, pixman_double_to_fixed(std::cos(angle)),
                               pixman_double_to_fixed(std::sin(angle)));
  Report("smooth 2x up (960x540 -> full)", mpix / BestSeconds([&] { SmoothScalePlane(b, whole, half, small, EFFECT_NO_KEY); }),
         "pixman SRC bilinear scale", Pixman(half, b, up, PIXMAN_FILTER_BILINEAR));
  // The destination has a quarter of the pixels, hence mpix / 4: 2.0736 / 4 = 0.5184 megapixels.
  // This overwrites half, which the enlargement above still needed as its source.
  Report("smooth 2x down (full -> 960x540)", mpix / 4 / BestSeconds([&] { SmoothScalePlane(half, small, a, whole, EFFECT_NO_KEY); }),
         "pixman SRC bilinear scale", Pixman(a, half, down, PIXMAN_FILTER_BILINEAR));
  const double nearest = Pixman(a, b, turn, PIXMAN_FILTER_NEAREST);
  // A full turn is 2048 units. The integer division gives 61440 / 360 = 170, about 29.9 degrees,
  // close enough to pixman's 30 for a comparison of speed.
  const int32_t turn30 = 2048 * 30 / 360;
  Report("tiled, 30 degrees, 1:1", mpix / BestSeconds([&] { TilePlane(b, whole, a, whole, turn30, 65536); }),
         "pixman SRC affine nearest 30 deg", nearest);
  // The grid is created and filled once, outside the timing, so the figure below covers rendering
  // alone.
  EffectGrid* g = CreateEffectGrid(b, whole, a, whole);
  FillGridRotate(g, w / 2, h / 2, 65536, turn30);
  Report("ef_rotate render, 30 degrees", mpix / BestSeconds([&] { RenderEffectGrid(g); }),
         "pixman SRC affine nearest 30 deg", nearest);
  DeleteEffectGrid(g);
  // Unlike the grid test, any preparation RotatePlane does is timed with the drawing.
  Report("rotate (freemap), 30 degrees", mpix / BestSeconds([&] {
           RotatePlane(b, 0, 0, w - 1, h - 1, a, whole, turn30, EFFECT_NO_KEY);
         }), "pixman SRC affine nearest 30 deg", nearest);
  for (Plane* p : {a, b, half}) DeletePlane(p);
}

}  // namespace

int main() {
  // The tables are built once, before either pass; if that fails, nothing is measured and the exit
  // code is 1.
  if (!InitTables()) return 1;
  Run(false);
  Run(true);
  return 0;
}
