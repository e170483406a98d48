// What the nearest and the smooth rotating kernel tests share: where a random turned
// rectangle lies, and the checks of one turned blit against its reference.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/blend/crc32.h"

// An axis of a rectangle whose centre lies inside the plane (at times up to two pixels
// outside), reversed when asked.
inline void RandomSpan(TestRng& rng, int32_t size, int32_t extent, bool reversed, int32_t* a,
                       int32_t* b) {
  const int32_t centre = rng.OneIn(4) ? rng.Range(-2, size + 1) : rng.Range(0, size - 1);
  const int32_t start = centre - extent / 2;
  *a = reversed ? start + extent : start;
  *b = reversed ? start : start + extent;
}

// Runs blit on t's destination and reference on a copy with MultiThreading off: the same
// result, bytes and blend table (`table`, the global the blit sets), the caller's record
// unchanged, nothing drawn by a refused call; then the same bytes with MultiThreading on.
// `other_table`, when given, is the other family's global, which the blit must leave null.
// Adds 1 to *drawn when the blit changed a pixel; deletes t's planes.
template <typename Blit, typename Reference>
void CheckTurnedBlit(RandomBlit& t, int32_t angle, Blit blit, Reference reference,
                     const uint8_t*& table, const uint8_t** other_table, int* drawn) {
  Plane *src = t.src, *dst = t.dst, *attached = t.attached;
  BlendParams& b = t.b;
  const BlendParams caller = b;
  Plane* expected = ClonePlane(dst);
  Plane* threaded = ClonePlane(dst);
  Plane* before = ClonePlane(dst);
  const uint8_t* marker = reinterpret_cast<const uint8_t*>(&caller);
  table = marker;
  if (other_table) *other_table = nullptr;
  const uint8_t* expected_table = marker;
  g_multiThreading = 0;
  const int result = blit(dst, &t.dr, src, &t.sr, attached, &b, angle);
  EXPECT_EQ(result, reference(expected, &t.dr, src, &t.sr, attached, &b, angle, &expected_table));
  EXPECT_EQ(table, expected_table);
  if (other_table) EXPECT_EQ(*other_table, nullptr) << "the blit set the other family's table";
  EXPECT_EQ(std::memcmp(&b, &caller, sizeof b), 0) << "the caller's record changed";
  const size_t bytes = static_cast<size_t>(dst->stride) * GetPlaneHeight(dst);
  EXPECT_EQ(DiffPlanes(dst, expected), "")
      << "crc " << std::hex << Crc32(dst->bits, bytes) << " / " << Crc32(expected->bits, bytes);
  if (result == 0) EXPECT_EQ(DiffPlanes(dst, before), "") << "a refused call drew";
  *drawn += DiffPlanes(dst, before) != "";
  g_multiThreading = 1;
  EXPECT_EQ(blit(threaded, &t.dr, src, &t.sr, attached, &b, angle), result);
  EXPECT_EQ(DiffPlanes(threaded, dst), "") << "MultiThreading changed the result";
  for (Plane* p : {src, dst, attached, expected, threaded, before}) DeletePlane(p);
}
