// The sprite layer beside plain references in one process: natively (built and run by
// bench/sprites_bench.sh, i686, optimised, with OpenMP) and under Wine
// (build/bench/sprites_bench.exe). Figures:
// - drt_copy of 2048 small overlapping rectangles on a 1280 x 720 page, beside memcpy of
//   the rows of their union (pixels of the union per second);
// - sp_draw's bookkeeping with blits that do nothing, for 4096 dynamic sprites and for 4096
//   static sprites under 64 moving ones, beside a full redraw stand-in: one page copy plus
//   a memcpy of every row of every sprite's bounds (draws per second);
// - sp_sort of 4096 sprites in one layer beside the literal selection sort (same order);
// - 1000 smoothed, scaled and turned 64 x 64 sprites drawn with MultiThreading 1 beside 0.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/sprites/dirty_rects.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/sprites/sprites.h"
#include "host/settings.h"

namespace {

using bench::BestSeconds;
using bench::Report;

uint32_t g_seed = 12345;
int32_t Random(int32_t n) {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int32_t>((g_seed >> 8) % static_cast<uint32_t>(n));
}

Plane* FilledPlane(int32_t w, int32_t h, int32_t bits) {
  Plane* p = CreateDibPlane(w, h, bits);
  const size_t n = static_cast<size_t>(p->stride) * h;
  for (size_t i = 0; i < n; ++i) p->bits[i] = static_cast<uint8_t>(Random(256));
  return p;
}

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kPage = 0, kBackground = 1, kImage = 2, kSmoothImage = 3;

// ---- drt_copy ---------------------------------------------------------------------------

void DirtyCopy() {
  Plane* page = GetPlane(kPage);
  const Plane* back = GetPlane(kBackground);
  std::vector<Rect> rects;
  for (int i = 0; i < DIRTY_RECT_MAX; ++i) {
    const int32_t x = Random(kWidth - 40), y = Random(kHeight - 40);
    rects.push_back({x, y, x + 8 + Random(32), y + 8 + Random(32)});
  }
  // The union's spans, row by row, for the reference.
  struct Span {
    int32_t y, left, right;
  };
  std::vector<Span> spans;
  std::vector<uint8_t> mask(static_cast<size_t>(kWidth) * kHeight);
  for (const Rect& r : rects)
    for (int32_t y = r.top; y < r.bottom; ++y)
      std::memset(&mask[static_cast<size_t>(y) * kWidth + r.left], 1, r.right - r.left);
  int64_t pixels = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth;) {
      if (!mask[static_cast<size_t>(y) * kWidth + x]) {
        ++x;
        continue;
      }
      int32_t end = x;
      while (end < kWidth && mask[static_cast<size_t>(y) * kWidth + end]) ++end;
      spans.push_back({y, x, end});
      pixels += end - x;
      x = end;
    }
  const double copy = BestSeconds([&] {
    for (int k = 0; k < 20; ++k) {
      for (const Rect& r : rects) AddDirtyRect(&r);
      CopyDirtyRects(page, 0, 0, back, nullptr);
    }
  });
  const double reference = BestSeconds([&] {
    for (int k = 0; k < 20; ++k)
      for (const Span& s : spans)
        std::memcpy(GetPlanePixelAddress(page, s.left, s.y), GetPlanePixelAddress(back, s.left, s.y),
                    static_cast<size_t>(s.right - s.left) * 4);
  });
  Report("drt_copy, 2048 rects, 32-bit", 20e-6 * pixels / copy, "memcpy of the union's rows",
         20e-6 * pixels / reference, "Mpx/s");
}

// ---- sp_draw bookkeeping ----------------------------------------------------------------

int32_t NoCopy(uint32_t, int32_t, int32_t, uint32_t, const Rect*, const BlendParams*) { return 1; }
int NoStretch(Plane*, const Rect*, const Plane*, const Rect*, const Plane*, const BlendParams*) {
  return 1;
}
int NoRotate(Plane*, const Rect*, const Plane*, const Rect*, const Plane*, const BlendParams*,
             int32_t) {
  return 1;
}

// One page copy and a memcpy of every row of every sprite's bounds.
double FullRedrawSeconds(int frames) {
  Plane* page = GetPlane(kPage);
  const Plane* back = GetPlane(kBackground);
  const Plane* image = GetPlane(kImage);
  return BestSeconds([&] {
    for (int f = 0; f < frames; ++f) {
      std::memcpy(page->bits, back->bits, static_cast<size_t>(page->stride) * kHeight);
      for (const Sprite& s : g_spriteStore.pool) {
        if (s.kind != SPRITE_KIND_IMAGE) continue;
        Rect r;
        r.left = std::max(s.bounds.left, 0), r.top = std::max(s.bounds.top, 0);
        r.right = std::min(s.bounds.right, kWidth), r.bottom = std::min(s.bounds.bottom, kHeight);
        for (int32_t y = r.top; y < r.bottom; ++y)
          std::memcpy(GetPlanePixelAddress(page, r.left, y),
                      GetPlanePixelAddress(image, 0, y - r.top),
                      static_cast<size_t>(r.right - r.left) * 4);
      }
    }
  }, 5);
}

void Bookkeeping() {
  const SpriteBlits saved = g_spriteBlits;
  g_spriteBlits = {NoCopy, NoStretch, NoRotate, NoRotate};
  constexpr int kFrames = 20;
  for (int moving_case = 0; moving_case < 2; ++moving_case) {
    InitSprites(-1);
    SetSpriteBackground(0xFFFFFFFFu);  // the restore is pixel work, not bookkeeping
    SetSpriteDefaultFlags(moving_case ? 0 : SPRITE_DYNAMIC);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < SPRITE_POOL_SIZE; ++i)
      sprites.push_back(SetSprite(static_cast<uint32_t>(i % 4), SPRITE_KIND_IMAGE,
                                  Random(kWidth - 32), Random(kHeight - 32), kImage, nullptr,
                                  nullptr));
    DrawSprites(0xFFFFFFFFu, nullptr);
    ClearDirtyRects();
    int step = 0;
    const double draw = BestSeconds([&] {
      for (int f = 0; f < kFrames; ++f) {
        if (moving_case) {
          for (int i = 0; i < 64; ++i) {
            Sprite* s = sprites[static_cast<size_t>(i) * 61];
            s->x = (s->x + ((step & 1) ? 3 : -3));
            s->flags |= SPRITE_CHANGED;
          }
          ++step;
        }
        DrawSprites(0xFFFFFFFFu, nullptr);
        ClearDirtyRects();
      }
    });
    const double full = FullRedrawSeconds(kFrames);
    Report(moving_case ? "sp_draw bookkeeping, 4096 static, 64 moving"
                       : "sp_draw bookkeeping, 4096 dynamic",
           kFrames / draw, "full redraw stand-in", kFrames / full, "draws/s");
    std::printf("    bookkeeping takes %.1f%% of the full redraw's time\n", 100.0 * draw / full);
  }
  g_spriteBlits = saved;
  InitSprites(-1);
  SetSpriteDefaultFlags(SPRITE_DYNAMIC);
}

// ---- sp_sort ----------------------------------------------------------------------------

// The literal selection sort: at each position the keys of it and of every later sprite
// are computed, and the first sprite with the smallest strictly smaller key moves in
// front.
void SelectionSortLayer(int32_t layer) {
  auto key = [](const Sprite* s) { return s->priority; };  // flag 2, no ancestors' y
  for (Sprite* at = SpriteLayer(layer)->next; at; at = at->next) {
    Sprite* best = at;
    int32_t best_key = key(at);
    for (Sprite* s = at->next; s; s = s->next)
      if (key(s) < best_key) best = s, best_key = key(s);
    if (best == at) continue;
    best->prev->next = best->next;
    if (best->next) best->next->prev = best->prev;
    best->prev = at->prev;
    best->next = at;
    at->prev->next = best;
    at->prev = best;
    at = best;
  }
}

void Sort() {
  InitSprites(-1);
  for (int i = 0; i < SPRITE_POOL_SIZE; ++i)
    SetSprite(5, SPRITE_KIND_IMAGE, 0, 0, kImage, nullptr, nullptr)->priority = Random(64);
  std::vector<int32_t> priorities;
  for (Sprite* s = SpriteLayer(5)->next; s; s = s->next) priorities.push_back(s->priority);
  auto reset = [&] {  // the layer back in pool order with its first priorities
    Sprite* at = SpriteLayer(5);
    for (int i = 0; i < SPRITE_POOL_SIZE; ++i) {
      Sprite* s = &SpritePool()[i];
      s->priority = priorities[static_cast<size_t>(i)];
      at->next = s, s->prev = at, at = s;
    }
    at->next = nullptr;
  };
  auto order = [] {
    std::vector<const Sprite*> out;
    for (const Sprite* s = SpriteLayer(5)->next; s; s = s->next) out.push_back(s);
    return out;
  };
  const double fast = BestSeconds([&] { reset(); SortSprites(1u << 5, 2); }, 5);
  const std::vector<const Sprite*> fast_order = order();
  const double literal = BestSeconds([&] { reset(); SelectionSortLayer(5); }, 3);
  const bool same = order() == fast_order;
  Report("sp_sort, 4096 sprites, flag 2", 1 / fast, "the literal selection sort", 1 / literal,
         "sorts/s");
  std::printf("    same order: %s\n", same ? "yes" : "NO");
  InitSprites(-1);
}

// ---- Smoothed sprites -------------------------------------------------------------------

void Smoothed() {
  InitSprites(-1);
  SetSpriteBackground(kBackground);
  double seconds[2];
  for (int threads = 0; threads <= 1; ++threads) {
    g_multiThreading = threads;
    InitSprites(-1);
    SetSpriteBackground(kBackground);
    for (int i = 0; i < 1000; ++i) {
      Sprite* s = SetSprite(static_cast<uint32_t>(i % 8), SPRITE_KIND_IMAGE, Random(kWidth),
                            Random(kHeight), kSmoothImage, nullptr, nullptr);
      s->flags = SPRITE_DYNAMIC | SPRITE_SMOOTH;
      s->pivotX = s->pivotY = 32;
      s->scaleX = s->scaleY = 0x14000;
      s->angle = static_cast<int16_t>(Random(2048));
    }
    DrawSprites(0xFFFFFFFFu, nullptr);
    seconds[threads] = BestSeconds([] { DrawSprites(0xFFFFFFFFu, nullptr); }, 5);
  }
  Report("sp_draw, 1000 smoothed 64x64, MultiThreading 1", 1 / seconds[1], "MultiThreading 0",
         1 / seconds[0], "draws/s");
  InitSprites(-1);
  SetSpriteBackground(0xFFFFFFFFu);
}

}  // namespace

int main() {
  if (!InitTables()) return 1;
  ReplaceSlotPlane(kPage, FilledPlane(kWidth, kHeight, 32));
  ReplaceSlotPlane(kBackground, FilledPlane(kWidth, kHeight, 32));
  ReplaceSlotPlane(kImage, FilledPlane(32, 32, 32));
  ReplaceSlotPlane(kSmoothImage, FilledPlane(64, 64, 32));
  SetActivePage(kPage);
  g_multiThreading = 1;
  DirtyCopy();
  Bookkeeping();
  Sort();
  Smoothed();
  return 0;
}
