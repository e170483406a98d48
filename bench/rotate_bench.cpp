// The rotating blit beside pixman's affine transforms in one process: natively (built and
// run by bench/rotate_bench.sh, i686, with pixman and OpenMP) every figure; under Wine
// (build/bench/rotate_bench.exe, no pixman) the team figures only. Rates are destination
// megapixels per second over the whole destination, each with its ratio to the reference.
#ifdef GAME_NATIVE_BUILD
#include <pixman.h>
#endif
#include <omp.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "bench/bench_planes.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/plane.h"
#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"

namespace {

using bench::BestSeconds;
using bench::FilledPlane;
using bench::Report;

double Megapixels(int32_t w, int32_t h, int times = 1) { return 1e-6 * w * h * times; }

// A rotating blit measured: RotateBlitPlane (gblit) or RotateBlitPlaneSmooth (gblita).
using Blit = int (*)(Plane*, const Rect*, const Plane*, const Rect*, const Plane*,
                     const BlendParams*, int32_t);

// The turned source of the figures: 512 x 512, 171 steps (30 degrees), scaled 1.5, centred
// in 1024 x 768.
constexpr int32_t kAngle = 171;
const Rect kTurnedRect = {512 - 384, 384 - 384, 512 + 384, 384 + 384};

#ifdef GAME_NATIVE_BUILD
pixman_image_t* ImageOf(const Plane* p) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, GetPlaneWidth(p), GetPlaneHeight(p),
                                  reinterpret_cast<uint32_t*>(p->bits), p->stride);
}

// pixman's source for the same picture: destination to source, the inverse rotation and
// scale about the two centres, nearest sampling.
pixman_transform_t TurnedTransform() {
  const double a = kAngle * 2 * M_PI / 2048, k = 1 / 1.5;
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-512), pixman_double_to_fixed(-384));
  pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(k), pixman_double_to_fixed(k));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(a)),
                          pixman_double_to_fixed(std::sin(a)));
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(256), pixman_double_to_fixed(256));
  return t;
}
pixman_image_t* TurnedSource(const Plane* src, pixman_filter_t filter = PIXMAN_FILTER_NEAREST) {
  pixman_image_t* s = ImageOf(src);
  const pixman_transform_t t = TurnedTransform();
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, filter, nullptr, 0);
  return s;
}

// The blit measured: gblit's (nearest, beside pixman NEAREST) or gblita's (bilinear, beside
// pixman BILINEAR).
struct Family {
  Blit blit;
  pixman_filter_t filter;
};
const Family kNearest = {RotateBlitPlane, PIXMAN_FILTER_NEAREST};
const Family kSmooth = {RotateBlitPlaneSmooth, PIXMAN_FILTER_BILINEAR};

// BLEND_COPY 32>32 (and BLEND_SCREEN) turned and scaled, beside pixman SRC (SCREEN).
void Turned(const char* subject, const BlendParams* blend, pixman_op_t op, const char* reference,
            const Family& family = kNearest) {
  Plane* src = FilledPlane(512, 512, 32);
  Plane* dst = FilledPlane(1024, 768, 32);
  const int rounds = 10;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      family.blit(dst, &kTurnedRect, src, nullptr, nullptr, blend, kAngle);
  });
  pixman_image_t* s = TurnedSource(src, family.filter);
  pixman_image_t* d = ImageOf(dst);
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  Report(subject, Megapixels(1024, 768, rounds) / ours, reference,
         Megapixels(1024, 768, rounds) / theirs, "Mpx/s");
  pixman_image_unref(s);
  pixman_image_unref(d);
  DeletePlane(src);
  DeletePlane(dst);
}

// A compositing mode from a 32-bit source with random alpha into a 24- or 32-bit
// destination, turned and scaled (masked: through an 8-bit attached plane of random bytes),
// beside pixman's operator with the same transform (masked: through an a8 mask turned alike).
void TurnedComposite(const char* subject, const BlendParams* blend, int32_t dst_bits, bool masked,
                     pixman_op_t op, const char* reference, const Family& family = kNearest) {
  Plane* src = FilledPlane(512, 512, 32);
  Plane* dst = FilledPlane(1024, 768, dst_bits);
  Plane* attached = masked ? FilledPlane(512, 512, 8) : nullptr;
  const int rounds = 10;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      family.blit(dst, &kTurnedRect, src, nullptr, attached, blend, kAngle);
  });
  pixman_image_t* s = TurnedSource(src, family.filter);
  pixman_image_t* d = pixman_image_create_bits(dst_bits == 24 ? PIXMAN_r8g8b8 : PIXMAN_a8r8g8b8,
                                               1024, 768, reinterpret_cast<uint32_t*>(dst->bits),
                                               dst->stride);
  pixman_image_t* m = nullptr;
  if (masked) {
    m = pixman_image_create_bits(PIXMAN_a8, 512, 512, reinterpret_cast<uint32_t*>(attached->bits),
                                 attached->stride);
    const pixman_transform_t turn = TurnedTransform();
    pixman_image_set_transform(m, &turn);
    pixman_image_set_filter(m, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(op, s, m, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  Report(subject, Megapixels(1024, 768, rounds) / ours, reference,
         Megapixels(1024, 768, rounds) / theirs, "Mpx/s");
  if (m) pixman_image_unref(m);
  pixman_image_unref(s);
  pixman_image_unref(d);
  for (Plane* p : {src, dst, attached}) DeletePlane(p);
}

// The turned copy on 1, 2, 4 and 8 threads beside pixman on one.
void TurnedOnTheTeam(const char* what, const char* reference, const Family& family = kNearest) {
  Plane* src = FilledPlane(512, 512, 32);
  Plane* dst = FilledPlane(1024, 768, 32);
  pixman_image_t* s = TurnedSource(src, family.filter);
  pixman_image_t* d = ImageOf(dst);
  const int rounds = 10;
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  const double mpx = Megapixels(1024, 768, rounds);
  double one = 0;
  const int team = omp_get_max_threads();
  g_multiThreading = 1;
  for (int threads : {1, 2, 4, 8}) {
    omp_set_num_threads(threads);
    const double ours = BestSeconds([&] {
      for (int k = 0; k < rounds; ++k)
        family.blit(dst, &kTurnedRect, src, nullptr, nullptr, nullptr, kAngle);
    });
    if (threads == 1) one = ours;
    char subject[96];
    std::snprintf(subject, sizeof subject, "%s, %d threads (efficiency %.2f)", what, threads,
                  one / ours / threads);
    Report(subject, mpx / ours, reference, mpx / theirs, "Mpx/s");
  }
  g_multiThreading = 0;
  omp_set_num_threads(team);
  pixman_image_unref(s);
  pixman_image_unref(d);
  DeletePlane(src);
  DeletePlane(dst);
}

// BLEND_COPY at angle 0, 1280 x 720 onto the same size, beside memcpy of the bytes.
void Unturned() {
  Plane* src = FilledPlane(1280, 720, 32);
  Plane* dst = FilledPlane(1280, 720, 32);
  const int rounds = 10;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) RotateBlitPlane(dst, nullptr, src, nullptr, nullptr, nullptr, 0);
  });
  const double copy = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) std::memcpy(dst->bits, src->bits, static_cast<size_t>(src->stride) * 720);
  });
  Report("BLEND_COPY 32>32 at angle 0, 1280x720", Megapixels(1280, 720, rounds) / ours,
         "memcpy of the bytes", Megapixels(1280, 720, rounds) / copy, "Mpx/s");
  DeletePlane(src);
  DeletePlane(dst);
}
#endif

// The turned copy (gblit's, or gblita's) on the team beside one thread (the Wine build has
// no pixman).
void TurnedTeam(const char* what = "turned copy", Blit blit = RotateBlitPlane) {
  Plane* src = FilledPlane(512, 512, 32);
  Plane* dst = FilledPlane(1024, 768, 32);
  auto turned = [&] {
    for (int k = 0; k < 10; ++k) blit(dst, &kTurnedRect, src, nullptr, nullptr, nullptr, kAngle);
  };
  g_multiThreading = 1;
  const double team = BestSeconds(turned);
  g_multiThreading = 0;
  const double one = BestSeconds(turned);
  char subject[96];
  std::snprintf(subject, sizeof subject, "%s 1024x768, %d threads", what, omp_get_max_threads());
  Report(subject, Megapixels(1024, 768, 10) / team, "one thread", Megapixels(1024, 768, 10) / one,
         "Mpx/s");
  DeletePlane(src);
  DeletePlane(dst);
}

// 1000 rotated 64 x 64 calls (sprites of a frame), MultiThreading 1 beside 0; `blit` is
// gblit's or, for smoothed sprites, gblita's.
void Sprites(const char* what = "turned", Blit blit = RotateBlitPlane) {
  Plane* dst = FilledPlane(1024, 768, 32);
  Plane* sprite = FilledPlane(64, 64, 32);
  auto frame = [&] {
    for (int k = 0; k < 1000; ++k) {
      const Rect d = {(k * 37) % 960, (k * 53) % 704, 0, 0};
      const Rect r = {d.left, d.top, d.left + 64, d.top + 64};
      blit(dst, &r, sprite, nullptr, nullptr, nullptr, 100 + k);
    }
  };
  g_multiThreading = 1;
  const double team = BestSeconds(frame);
  g_multiThreading = 0;
  const double one = BestSeconds(frame);
  char subject[96];
  std::snprintf(subject, sizeof subject, "1000 %s 64x64 calls, MultiThreading 1 (%d)", what,
                omp_get_max_threads());
  Report(subject, 1000 / team / 1000, "MultiThreading 0", 1000 / one / 1000, "calls/ms");
  std::printf("%-46s %9.3f ms for 200 calls, MultiThreading 1; %.3f ms with 0\n", "",
              team / 5 * 1000, one / 5 * 1000);
  // The cost of a call itself: 4 x 4 sprites on one thread.
  Plane* tiny = FilledPlane(4, 4, 32);
  const double calls = BestSeconds([&] {
    for (int k = 0; k < 1000; ++k) {
      const Rect r = {(k * 37) % 960, (k * 53) % 704, (k * 37) % 960 + 4, (k * 53) % 704 + 4};
      blit(dst, &r, tiny, nullptr, nullptr, nullptr, 100 + k);
    }
  });
  std::snprintf(subject, sizeof subject, "1000 %s 4x4 calls, MultiThreading 0", what);
  std::printf("%-46s %9.3f us per call\n", subject, calls * 1000);
  DeletePlane(tiny);
  DeletePlane(dst);
  DeletePlane(sprite);
}

}  // namespace

int main() {
  if (InitTables() != 1 || !BuildColorDistanceTables()) return 1;
  g_multiThreading = 0;
#ifdef GAME_NATIVE_BUILD
  Turned("BLEND_COPY 32>32 turned 30 deg, scaled 1.5", nullptr, PIXMAN_OP_SRC,
         "pixman SRC 8888 NEAREST affine");
  TurnedOnTheTeam("turned copy", "pixman SRC NEAREST, one thread");
  Unturned();
  const BlendParams screen = {BLEND_SCREEN, 0, 255, 0, 0, 0};
  Turned("BLEND_SCREEN 32>32 turned 30 deg, scaled 1.5", &screen, PIXMAN_OP_SCREEN,
         "pixman SCREEN 8888 NEAREST affine");
  const BlendParams over = {BLEND_OVER, 0, 255, 0, 0, 0};
  TurnedComposite("BLEND_OVER 32>24 turned, random alpha", &over, 24, false, PIXMAN_OP_OVER,
                  "pixman OVER 8888>888 NEAREST affine");
  TurnedComposite("BLEND_OVER 32>32 turned (the composite)", &over, 32, false, PIXMAN_OP_OVER,
                  "pixman OVER 8888 NEAREST affine");
  TurnedComposite("BLEND_OVER 32>32 turned, 8-bit attached plane", &over, 32, true,
                  PIXMAN_OP_OVER, "pixman OVER 8888 through a8 NEAREST");
  const BlendParams overlay_alpha = {BLEND_OVERLAY_ALPHA, 0, 255, 0, 0, 0};
  TurnedComposite("BLEND_OVERLAY_ALPHA 32>32 turned", &overlay_alpha, 32, false,
                  PIXMAN_OP_OVERLAY, "pixman OVERLAY 8888 NEAREST affine");
  // gblita: the same pictures sampled bilinearly, beside pixman's bilinear filter.
  Turned("gblita BLEND_COPY 32>32 turned 30 deg, x1.5", nullptr, PIXMAN_OP_SRC,
         "pixman SRC 8888 BILINEAR affine", kSmooth);
  TurnedOnTheTeam("gblita turned copy", "pixman SRC BILINEAR, one thread", kSmooth);
  if (g_rotateBlitSmoothKernels[BLEND_OVER][KernelCellIndex(4, 4)])
    TurnedComposite("gblita BLEND_OVER 32>32 turned", &over, 32, false, PIXMAN_OP_OVER,
                    "pixman OVER 8888 BILINEAR affine", kSmooth);
  else
    std::printf("%-46s not drawn yet: gblita has no BLEND_OVER 32>32 kernel\n",
                "gblita BLEND_OVER 32>32 turned");
#else
  TurnedTeam();
  TurnedTeam("gblita turned copy", RotateBlitPlaneSmooth);
#endif
  Sprites();
  Sprites("smoothed", RotateBlitPlaneSmooth);
  return 0;
}
