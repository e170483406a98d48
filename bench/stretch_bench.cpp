// The scaled blit's main kernels beside pixman in one native i686 process (built and run
// by bench/stretch_bench.sh): single-threaded rates in destination megapixels per second,
// each with its ratio to the pixman operation that does the same work, then the OpenMP
// team beside one thread.
#include <pixman.h>

#include <omp.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "bench/bench_planes.h"
#include "graphics/blend/blend_rules.h"
#include "graphics/blend/stretch_blit.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"

namespace {

using bench::BestSeconds;
using bench::FilledPlane;
using bench::Report;

// The image wraps the plane's own pixels and copies nothing, so it must be released before the
// plane is deleted, and what pixman draws lands in the plane itself. The stride goes over in
// bytes, and pixman needs it to be a multiple of four.
pixman_image_t* ImageOf(const Plane* p, pixman_format_code_t format) {
  return pixman_image_create_bits(format, GetPlaneWidth(p), GetPlaneHeight(p),
                                  reinterpret_cast<uint32_t*>(p->bits), p->stride);
}

double Megapixels(int32_t w, int32_t h, int times = 1) { return 1e-6 * w * h * times; }

// BLEND_COPY 32 -> 32 from 683 x 512 to 1024 x 768 beside pixman SRC with a nearest scale.
void ScaledCopy() {
  Plane* src = FilledPlane(683, 512, 32);
  Plane* dst = FilledPlane(1024, 768, 32);
  const int rounds = 10;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, nullptr);
  });
  pixman_image_t* s = ImageOf(src, PIXMAN_a8r8g8b8);
  pixman_image_t* d = ImageOf(dst, PIXMAN_a8r8g8b8);
  pixman_transform_t scale;
  // A pixman transform leads from destination to source, so the factors are source over
  // destination. 683 / 1024 becomes 43712 in 16.16 fixed point, and the centre of the last column,
  // 1023.5, lands at 682.67, still inside the 683 source columns. The inverse ratio would run off
  // the source.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(683.0 / 1024.0),
                              pixman_double_to_fixed(512.0 / 768.0));
  pixman_image_set_transform(s, &scale);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  Report("BLEND_COPY 32->32, 683x512 to 1024x768", Megapixels(1024, 768, rounds) / ours,
         "pixman SRC 8888 NEAREST scale", Megapixels(1024, 768, rounds) / theirs, "Mpx/s");
  // The images go first because they still point at the pixels that DeletePlane releases.
  pixman_image_unref(s);
  pixman_image_unref(d);
  DeletePlane(src);
  DeletePlane(dst);
}

// BLEND_COPY 16 -> 32 at step 1.0 beside pixman SRC x1r5g5b5 -> a8r8g8b8 and memcpy.
void WideningCopy() {
  Plane* src = FilledPlane(1024, 768, 16);
  Plane* dst = FilledPlane(1024, 768, 32);
  const int rounds = 10;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, nullptr);
  });
  pixman_image_t* s = ImageOf(src, PIXMAN_x1r5g5b5);
  pixman_image_t* d = ImageOf(dst, PIXMAN_a8r8g8b8);
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  // The buffer is sized from the destination's stride, so memcpy moves the four bytes per pixel
  // that the blit writes, not the two that it reads.
  std::vector<uint8_t> copy(static_cast<size_t>(dst->stride) * 768);
  const double memcpy_seconds = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) std::memcpy(copy.data(), dst->bits, copy.size());
  });
  const double mpx = Megapixels(1024, 768, rounds);
  Report("BLEND_COPY 16->32, 1024x768 at step 1", mpx / ours, "pixman SRC 1555 -> 8888", mpx / theirs,
         "Mpx/s");
  Report("BLEND_COPY 16->32, 1024x768 at step 1", mpx / ours, "memcpy of the destination bytes",
         mpx / memcpy_seconds, "Mpx/s");
  pixman_image_unref(s);
  pixman_image_unref(d);
  DeletePlane(src);
  DeletePlane(dst);
}

// BLEND_ADD 32 -> 32 at step 1.0 (alpha 255) beside pixman ADD a8r8g8b8.
void AddCopy() {
  Plane* src = FilledPlane(1024, 768, 32);
  Plane* dst = FilledPlane(1024, 768, 32);
  // Full alpha with no other parameter set keeps this a plain add, the counterpart of pixman's ADD
  // without a mask.
  const BlendParams add = {BLEND_ADD, 0, 255, 0, 0, 0};
  const int rounds = 10;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, &add);
  });
  pixman_image_t* s = ImageOf(src, PIXMAN_a8r8g8b8);
  pixman_image_t* d = ImageOf(dst, PIXMAN_a8r8g8b8);
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_ADD, s, nullptr, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  const double mpx = Megapixels(1024, 768, rounds);
  Report("BLEND_ADD 32->32, 1024x768 at step 1", mpx / ours, "pixman ADD 8888", mpx / theirs, "Mpx/s");
  pixman_image_unref(s);
  pixman_image_unref(d);
  DeletePlane(src);
  DeletePlane(dst);
}

// The OpenMP team beside one thread: the scaled copy, and a frame of 500 sprites, each 24 x
// 24 drawn 32 x 32.
void Threads() {
  Plane* src = FilledPlane(683, 512, 32);
  Plane* dst = FilledPlane(1024, 768, 32);
  Plane* sprite = FilledPlane(24, 24, 32);
  // Both lambdas draw into the same destination and are timed twice, so the team and the single
  // thread get identical work.
  auto scaled = [&] {
    for (int k = 0; k < 10; ++k) StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, nullptr);
  };
  auto frame = [&] {
    for (int k = 0; k < 500; ++k) {
      // 992 and 736 are the destination's size less the 32 pixel sprite, so the drawn rectangle
      // never crosses an edge. The multipliers scatter the sprites in a repeatable way: k = 27
      // gives 999 % 992 = 7 and 1431 % 736 = 695.
      const Rect r = {(k * 37) % 992, (k * 53) % 736, 0, 0};
      const Rect d = {r.left, r.top, r.left + 32, r.top + 32};
      StretchBlitPlane(dst, &d, sprite, nullptr, nullptr, nullptr);
    }
  };
  char team[64];
  // This is the largest team OpenMP would fork, read only for the labels; g_multiThreading does
  // not change it.
  std::snprintf(team, sizeof team, "%d threads", omp_get_max_threads());
  // The switch must be set before the timings it governs. The last value left is 0, which is also
  // what main chose for the other benchmarks.
  g_multiThreading = 1;
  const double scaled_team = BestSeconds(scaled), frame_team = BestSeconds(frame);
  g_multiThreading = 0;
  const double scaled_one = BestSeconds(scaled), frame_one = BestSeconds(frame);
  char subject[96];
  std::snprintf(subject, sizeof subject, "scaled copy 1024x768, %s", team);
  Report(subject, Megapixels(1024, 768, 10) / scaled_team, "one thread",
         Megapixels(1024, 768, 10) / scaled_one, "Mpx/s");
  std::snprintf(subject, sizeof subject, "500 sprites 24x24 to 32x32, %s", team);
  // One call of the frame lambda draws all 500 sprites, so its inverse is already frames per
  // second.
  Report(subject, 1.0 / frame_team, "one thread", 1.0 / frame_one, "frame/s");
  DeletePlane(src);
  DeletePlane(dst);
  DeletePlane(sprite);
}

// A compositing mode, 683 x 512 scaled to 1024 x 768 from a 32-bit source of varied
// alpha, beside pixman OVER a8r8g8b8 with a nearest scale into the same destination format.
void ScaledComposite(const char* subject, const BlendParams& blend, int32_t dst_bits,
                     pixman_format_code_t dst_format) {
  Plane* src = FilledPlane(683, 512, 32);
  Plane* dst = FilledPlane(1024, 768, dst_bits);
  const int rounds = 5;
  const double ours = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k) StretchBlitPlane(dst, nullptr, src, nullptr, nullptr, &blend);
  });
  pixman_image_t* s = ImageOf(src, PIXMAN_a8r8g8b8);
  // dst_format has to describe the same pixel size as dst_bits, since both refer to one block of
  // memory: 24 goes with a three-byte format, 32 with a four-byte one. With a mismatch pixman
  // would step through the rows at the wrong width.
  pixman_image_t* d = ImageOf(dst, dst_format);
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(683.0 / 1024.0),
                              pixman_double_to_fixed(512.0 / 768.0));
  pixman_image_set_transform(s, &scale);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  const double theirs = BestSeconds([&] {
    for (int k = 0; k < rounds; ++k)
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, 1024, 768);
  });
  const double mpx = Megapixels(1024, 768, rounds);
  // The label looks at dst_bits alone and names every depth other than 24 as 8888.
  Report(subject, mpx / ours, dst_bits == 24 ? "pixman OVER 8888 -> 888 NEAREST" : "pixman OVER 8888 NEAREST",
         mpx / theirs, "Mpx/s");
  pixman_image_unref(s);
  pixman_image_unref(d);
  DeletePlane(src);
  DeletePlane(dst);
}

// The straight-alpha composite with its reciprocal divided per pixel (as the kernels do)
// beside the same with the reciprocal looked up in a table indexed by T; both must give
// the same bytes.
void ReciprocalTable() {
  static uint32_t reciprocal[65026];
  // T is 255 * da + a * (255 - da). With a from 1 to 254 it is smallest at a = 1, da = 0, giving
  // 255, and largest at da = 255, giving 65025. The table therefore starts at 255, which also
  // keeps zero out of the division.
  for (uint32_t t = 255; t <= 65025; ++t) reciprocal[t] = 0xFFFFFFFFu / t;
  const int n = 1024 * 768;
  std::vector<Channels> d(n), s(n), out(n), by_table(n);
  uint32_t x = 99;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) {
      // The byte comes from the top of the generator's state because the low bits of such a
      // generator repeat after short periods. The fixed seed gives the same pixels in every run.
      d[i].c[c] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
      s[i].c[c] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    }
  // The weight stays within 1 to 254, so neither a fully transparent nor a fully opaque source
  // occurs: alpha 0 gives 1, 253 gives 254, and 255 wraps to 2. A weight of 0 over da = 0 would
  // make T zero, outside the table's filled range.
  auto weight = [&](int i) { return 1u + s[i].c[3] % 254u; };
  const double divided = BestSeconds([&] {
    for (int i = 0; i < n; ++i) out[i] = CompositeStraightAlpha(d[i], s[i], weight(i));
  });
  const double looked_up = BestSeconds([&] {
    for (int i = 0; i < n; ++i) {
      const uint32_t a = weight(i), da = d[i].c[3];
      const uint32_t t = 255 * da + a * (255 - da);
      // The 64-bit type matters: the product below needs up to 40 bits.
      const uint64_t r = reciprocal[t];
      Channels o;
      // The weighted sum is at most 255 * T, so after the shift the result cannot pass 255. The
      // added 65536 makes up for some of what the truncated reciprocal loses: with a = 128, da =
      // 255 and both colours 40, T is 65025 and r is 66051, and the result is 40, where it would
      // be 39 without it.
      for (int c = 0; c < 3; ++c)
        o.c[c] = static_cast<uint8_t>((r * (255 * a * s[i].c[c] + (255 - a) * da * d[i].c[c]) + 65536) >> 32);
      // Multiplying by 32897 and shifting by 23 divides by 255 without a division: T = 25500 gives
      // 100 and 25499 gives 99. The largest T, 65025, still fits the 32-bit product.
      o.c[3] = static_cast<uint8_t>((t * 32897u) >> 23);
      by_table[i] = o;
    }
  });
  const bool same = std::memcmp(out.data(), by_table.data(), sizeof(Channels) * n) == 0;
  const double mpx = Megapixels(1024, 768);
  // A mismatch shows only in the printed subject; the run goes on and main still returns 0.
  Report(same ? "CompositeStraightAlpha, reciprocal divided" : "DIFFERENT RESULTS", mpx / divided,
         "reciprocal from a table by T", mpx / looked_up, "Mpx/s");
}

}  // namespace

int main() {
  // The tables come before any blit, and a failure ends the run before anything is timed.
  if (InitTables() != 1 || !BuildColorDistanceTables()) return 1;
  // One thread for all the comparisons with pixman; Threads sets the switch for itself.
  g_multiThreading = 0;
  ScaledCopy();
  WideningCopy();
  AddCopy();
  ScaledComposite("BLEND_OVER 32->24, 683x512 to 1024x768", {BLEND_OVER, 0, 255, 0, 0, 0}, 24,
                  PIXMAN_r8g8b8);
  ScaledComposite("BLEND_OVER 32->32, 683x512 to 1024x768", {BLEND_OVER, 0, 255, 0, 0, 0}, 32,
                  PIXMAN_a8r8g8b8);
  ScaledComposite("BLEND_SOFT_MASK 32->32 (128, 64)", {BLEND_SOFT_MASK, 0, 128, 64, 0, 0}, 32,
                  PIXMAN_a8r8g8b8);
  ScaledComposite("BLEND_OVERLAY_ALPHA 32->32", {BLEND_OVERLAY_ALPHA, 0, 255, 0, 0, 0}, 32,
                  PIXMAN_a8r8g8b8);
  ReciprocalTable();
  Threads();
  return 0;
}
