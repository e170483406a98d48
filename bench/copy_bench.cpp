// gcopy's main fast paths (over 4->3 too) and gfill beside memcpy of the same bytes and pixman in one native i686
// process (built and run by bench/copy_bench.sh), at 1920 x 1080 and 64 x 64: rates in
// megapixels per second on one thread with their ratios, then MultiThreading on beside off.
#include <omp.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/draw.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/plane_table.h"
#include "host/cpu_info.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"

namespace {

// The fastest of nine runs: the copies are short and the machine is shared.
template <typename F>
double BestSeconds(F&& f) {
  return bench::BestSeconds(f, 9);
}

void Report(const char* subject, double rate, const char* reference, double ref_rate) {
  bench::Report(subject, rate, reference, ref_rate, "Mpix/s");
}

Plane* Filled(uint32_t slot, int32_t w, int32_t h, int32_t bits) {
  Plane* p = CreateDibPlane(w, h, bits);
  uint32_t x = 12345 + slot;
  for (size_t i = 0; i < static_cast<size_t>(p->stride) * h; ++i)
    p->bits[i] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  ReplaceSlotPlane(slot, p);
  return p;
}

pixman_image_t* ImageOf(const Plane* p, pixman_format_code_t format) {
  return pixman_image_create_bits(format, GetPlaneWidth(p), GetPlaneHeight(p),
                                  reinterpret_cast<uint32_t*>(p->bits), p->stride);
}

// Rounds so that each timing covers about 8 megapixels.
int RoundsFor(int32_t w, int32_t h) { return w * h >= 1000000 ? 4 : 8000000 / (w * h); }

void Size(int32_t w, int32_t h) {
  std::printf("\n%d x %d, one thread\n", w, h);
  const int rounds = RoundsFor(w, h);
  const double mpix = 1e-6 * w * h * rounds;
  Plane* s32 = Filled(1, w, h, 32);
  Plane* d32 = Filled(2, w, h, 32);
  Plane* s24 = Filled(3, w, h, 24);
  Plane* d24 = Filled(4, w, h, 24);
  g_multiThreading = 0;

  const size_t bytes32 = static_cast<size_t>(d32->stride) * h;
  const double memcpy32 = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) std::memcpy(d32->bits, s32->bits, bytes32);
  });
  pixman_image_t* ps = ImageOf(s32, PIXMAN_a8r8g8b8);
  pixman_image_t* pd = ImageOf(d32, PIXMAN_a8r8g8b8);
  const double pixman_src = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
  });
  auto gcopy = [&](uint32_t dst, uint32_t src, const BlendParams* b) {
    return mpix / BestSeconds([&] {
      for (int k = 0; k < rounds; ++k) CopyPlaneByMode(dst, 0, 0, src, nullptr, b);
    });
  };
  const double copy44 = gcopy(2, 1, nullptr);
  Report("CopyPlane 4->4", copy44, "memcpy", memcpy32);
  Report("CopyPlane 4->4", copy44, "pixman SRC a8r8g8b8", pixman_src);
  Report("CopyPlane 3->4", gcopy(2, 3, nullptr), "memcpy (32-bit bytes)", memcpy32);
  Report("CopyPlane 4->3", gcopy(4, 1, nullptr), "memcpy (32-bit bytes)", memcpy32);
  const BlendParams key = {BLEND_KEY, 0, 0, 0, 0x00123456, 0};
  Report("CopyPlaneKey 4->4", gcopy(2, 1, &key), "memcpy", memcpy32);
  Report("CopyPlaneKey 3->3", gcopy(4, 3, &key), "memcpy (32-bit bytes)", memcpy32);

  // Constant alpha beside OVER of x8r8g8b8 through a solid a8 mask onto a8r8g8b8.
  pixman_image_t* px = ImageOf(s32, PIXMAN_x8r8g8b8);
  pixman_color_t grey = {0x8000, 0x8000, 0x8000, 0x8000};
  pixman_image_t* mask = pixman_image_create_solid_fill(&grey);
  const double pixman_over = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_OVER, px, mask, pd, 0, 0, 0, 0, 0, 0, w, h);
  });
  const BlendParams alpha = {BLEND_ALPHA, 0, 128, 0, 0, 0};
  g_mmx = 0;
  Report("constant alpha 4->4 rows", gcopy(2, 1, &alpha), "pixman OVER x8r8g8b8 solid a8", pixman_over);
  Report("constant alpha 3->3 rows", gcopy(4, 3, &alpha), "pixman OVER x8r8g8b8 solid a8", pixman_over);
  g_mmx = 1;
  Report("constant alpha 4->4 Blend32", gcopy(2, 1, &alpha), "pixman OVER x8r8g8b8 solid a8", pixman_over);
  Report("constant alpha 3->3 Blend24", gcopy(4, 3, &alpha), "pixman OVER x8r8g8b8 solid a8", pixman_over);
  g_mmx = 0;

  std::printf("%d x %d, MultiThreading on beside off (%d threads)\n", w, h, omp_get_max_threads());
  for (const BlendParams* b : {static_cast<const BlendParams*>(nullptr), &key, &alpha}) {
    const double off = gcopy(2, 1, b);
    g_multiThreading = 1;
    const double on = gcopy(2, 1, b);
    g_multiThreading = 0;
    Report(b == nullptr ? "gcopy 4->4 COPY, threads on" : b == &key ? "gcopy 4->4 KEY, threads on"
                                                                    : "gcopy 4->4 ALPHA, threads on",
           on, "threads off", off);
  }

  // The arithmetic copies: the full add beside pixman's saturating ADD and memcpy, the
  // weighted multiply beside memcpy of the same bytes.
  const double pixman_add = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_ADD, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
  });
  const BlendParams add = {BLEND_ADD, 0, 255, 0, 0, 0};
  const BlendParams mul = {BLEND_MUL, 0, 128, 0, 0, 0};
  const double add44 = gcopy(2, 1, &add);
  Report("add 4->4 full", add44, "pixman ADD a8r8g8b8", pixman_add);
  Report("add 4->4 full", add44, "memcpy", memcpy32);
  const size_t bytes24 = static_cast<size_t>(d24->stride) * h;
  const double memcpy24 = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) std::memcpy(d24->bits, s24->bits, bytes24);
  });
  Report("weighted multiply 3->3 at 128", gcopy(4, 3, &mul), "memcpy (24-bit bytes)", memcpy24);
  g_multiThreading = 1;
  Report("add 4->4 full, threads on", gcopy(2, 1, &add), "pixman ADD a8r8g8b8", pixman_add);
  Report("weighted multiply 3->3, threads on", gcopy(4, 3, &mul), "memcpy (24-bit bytes)", memcpy24);
  g_multiThreading = 0;

  // gfill at opacity 128 beside OVER of a solid onto a8r8g8b8, both straight alpha
  // destinations; one thread, then MultiThreading on.
  pixman_color_t solid_color = {0x3333, 0x6666, 0x9999, 0x8080};
  pixman_image_t* solid = pixman_image_create_solid_fill(&solid_color);
  const double pixman_fill = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
  });
  auto gfill = [&] {
    return mpix / BestSeconds([&] {
      for (int k = 0; k < rounds; ++k) FillPlaneRectAlpha(d32, 0, 0, w, h, 0x80996633);
    });
  };
  Report("gfill 32-bit at 128", gfill(), "pixman OVER solid a8r8g8b8", pixman_fill);
  g_multiThreading = 1;
  Report("gfill 32-bit at 128, threads on", gfill(), "pixman OVER solid a8r8g8b8", pixman_fill);
  g_multiThreading = 0;

  // Over 4->3 by the source's random alpha (rows with MMX off, BlendRowMMX with it on)
  // beside pixman's OVER of a8r8g8b8 onto x8r8g8b8; one thread, then MultiThreading on
  // (BlendRowMMX always runs on the calling thread).
  pixman_image_t* px_dst = ImageOf(d32, PIXMAN_x8r8g8b8);
  const double pixman_over_alpha = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_OVER, ps, nullptr, px_dst, 0, 0, 0, 0, 0, 0, w, h);
  });
  const BlendParams over = {BLEND_OVER, 0, 255, 0, 0, 0};
  for (int threads = 0; threads <= 1; ++threads) {
    g_multiThreading = threads;
    g_mmx = 0;
    Report(threads ? "over 4->3 rows, threads on" : "over 4->3 rows", gcopy(4, 1, &over),
           "pixman OVER a8r8g8b8 onto x8r8g8b8", pixman_over_alpha);
    g_mmx = 1;
    Report(threads ? "over 4->3 BlendRowMMX, threads on" : "over 4->3 BlendRowMMX",
           gcopy(4, 1, &over), "pixman OVER a8r8g8b8 onto x8r8g8b8", pixman_over_alpha);
  }
  g_mmx = 0;
  g_multiThreading = 0;
  pixman_image_unref(px_dst);
  pixman_image_unref(solid);
  for (pixman_image_t* i : {ps, pd, px, mask}) pixman_image_unref(i);
  for (uint32_t n = 1; n <= 4; ++n) ReplaceSlotPlane(n, nullptr);
}

// The over through a mask plane, 3->3 with random mask bytes, beside pixman's OVER of
// x8r8g8b8 through an a8 mask onto x8r8g8b8: the rows (MMX off) and BlendMasked24 (MMX on,
// alpha 255), one thread, then MultiThreading on.
void MaskedOver(int32_t w, int32_t h) {
  std::printf("\n%d x %d, masked over\n", w, h);
  const int rounds = RoundsFor(w, h);
  const double mpix = 1e-6 * w * h * rounds;
  Plane* s32 = Filled(11, w, h, 32);
  Plane* d32 = Filled(12, w, h, 32);
  Filled(13, w, h, 24);
  Filled(14, w, h, 24);
  Plane* m8 = Filled(15, w, h, 8);
  AttachPlane(13, 15);
  pixman_image_t* px = ImageOf(s32, PIXMAN_x8r8g8b8);
  pixman_image_t* pd = ImageOf(d32, PIXMAN_x8r8g8b8);
  pixman_image_t* pm = ImageOf(m8, PIXMAN_a8);
  auto pixman = [&] {
    return mpix / BestSeconds([&] {
      for (int k = 0; k < rounds; ++k)
        pixman_image_composite32(PIXMAN_OP_OVER, px, pm, pd, 0, 0, 0, 0, 0, 0, w, h);
    });
  };
  auto gcopy = [&](const BlendParams* b) {
    return mpix / BestSeconds([&] {
      for (int k = 0; k < rounds; ++k) CopyPlaneByMode(14, 0, 0, 13, nullptr, b);
    });
  };
  const BlendParams full = {BLEND_OVER, 0, 255, 0, 0, 0};
  const BlendParams half = {BLEND_OVER, 0, 128, 0, 0, 0};
  const double reference = pixman();
  for (int threads = 0; threads <= 1; ++threads) {
    g_multiThreading = threads;
    g_mmx = 0;
    Report(threads ? "masked over 3->3 rows, threads on" : "masked over 3->3 rows", gcopy(&full),
           "pixman OVER x8r8g8b8 a8 mask", reference);
    Report(threads ? "masked over 3->3 at 128, threads on" : "masked over 3->3 at 128",
           gcopy(&half), "pixman OVER x8r8g8b8 a8 mask", reference);
    g_mmx = 1;
    Report(threads ? "masked over 3->3 BlendMasked24, thr. on" : "masked over 3->3 BlendMasked24",
           gcopy(&full), "pixman OVER x8r8g8b8 a8 mask", reference);
    g_mmx = 0;
  }
  g_multiThreading = 0;
  // 2->2 beside pixman's OVER of x1r5g5b5 through the a8 mask onto x1r5g5b5.
  Plane* s16 = Filled(16, w, h, 16);
  Plane* d16 = Filled(17, w, h, 16);
  AttachPlane(16, 15);
  pixman_image_t* ps16 = ImageOf(s16, PIXMAN_x1r5g5b5);
  pixman_image_t* pd16 = ImageOf(d16, PIXMAN_x1r5g5b5);
  const double reference16 = mpix / BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_OVER, ps16, pm, pd16, 0, 0, 0, 0, 0, 0, w, h);
  });
  const auto gcopy16 = [&] {
    return mpix / BestSeconds([&] {
      for (int k = 0; k < rounds; ++k) CopyPlaneByMode(17, 0, 0, 16, nullptr, &full);
    });
  };
  Report("masked over 2->2 rows", gcopy16(), "pixman OVER x1r5g5b5 a8 mask", reference16);
  g_mmx = 1;
  Report("masked over 2->2 BlendMasked555", gcopy16(), "pixman OVER x1r5g5b5 a8 mask", reference16);
  g_mmx = 0;
  for (pixman_image_t* i : {px, pd, pm, ps16, pd16}) pixman_image_unref(i);
  DetachPlane(13);
  DetachPlane(16);
  for (uint32_t n = 11; n <= 17; ++n) ReplaceSlotPlane(n, nullptr);
}

}  // namespace

int main() {
  InitTables();
  Size(1920, 1080);
  Size(64, 64);
  MaskedOver(1920, 1080);
  MaskedOver(64, 64);
  return 0;
}
