/*
 * Runs the rc_ builtins on rectangles in the test's own memory and checks both the returned number
 * and the four fields left behind. Call passes a rectangle by address, so Rect has to match the
 * layout the builtins read and write. Results chain within a test: each step starts from the
 * rectangle the previous one left. Right and bottom are exclusive throughout, which decides the
 * point, emptiness and intersection cases.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/script/builtins/builtin_call.h"

namespace {
// The builtins receive just an address, so the order and the 32-bit width of these fields must
// stay as they are.
struct Rect {
  int32_t left, top, right, bottom;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

TEST(RectBuiltins, SetMoveAndInflate) {
  Rect r{9, 9, 9, 9};
  EXPECT_EQ(Call(Builtin_rc_setwh, &r, 10, 20, 30, 40), 1);
  // Width and height become edges: 10 + 30 = 40 and 20 + 40 = 60.
  EXPECT_EQ(r, (Rect{10, 20, 40, 60}));
  EXPECT_EQ(Call(Builtin_rc_move, &r, -5, 5), 1);
  EXPECT_EQ(r, (Rect{5, 25, 35, 65}));
  EXPECT_EQ(Call(Builtin_rc_inflate, &r, 2, -3), 1);
  // Each side moves outward by the amount, so a negative one shrinks: x 5 - 2 = 3 and 35 + 2 = 37,
  // y 25 + 3 = 28 and 65 - 3 = 62.
  EXPECT_EQ(r, (Rect{3, 28, 37, 62}));
  Rect copy{};
  EXPECT_EQ(Call(Builtin_rc_copy, &copy, &r), 1);
  EXPECT_EQ(copy, r);
  EXPECT_EQ(Call(Builtin_rc_set, &r, 1, 2, 3, 4), 1);
  EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(Call(Builtin_rc_empty, &r), 1);
  EXPECT_EQ(r, (Rect{0, 0, 0, 0}));
}

TEST(RectBuiltins, NullAddressesFail) {
  Rect r{1, 2, 3, 4};
  EXPECT_EQ(Call(Builtin_rc_empty, 0), 0);
  EXPECT_EQ(Call(Builtin_rc_set, 0, 1, 2, 3, 4), 0);
  EXPECT_EQ(Call(Builtin_rc_setwh, 0, 1, 2, 3, 4), 0);
  EXPECT_EQ(Call(Builtin_rc_copy, &r, 0), 0);
  EXPECT_EQ(Call(Builtin_rc_copy, 0, &r), 0);
  EXPECT_EQ(Call(Builtin_rc_move, 0, 1, 1), 0);
  EXPECT_EQ(Call(Builtin_rc_intersect, &r, &r, 0), 0);
  EXPECT_EQ(Call(Builtin_rc_union, 0, &r, &r), 0);
  EXPECT_EQ(Call(Builtin_rc_inflate, 0, 1, 1), 0);
  EXPECT_EQ(Call(Builtin_rc_in, 0, 0, 0), 0);
  // r was the destination of the copy and the intersection that had a null source: a failing call
  // leaves it untouched.
  EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
  // A null rectangle counts as empty.
  EXPECT_EQ(Call(Builtin_rc_check, 0), 1);
}

TEST(RectBuiltins, PointsOnTheRightAndBottomEdgesAreOutside) {
  const Rect r{10, 20, 30, 40};
  struct Case {
    int x, y, inside;
  };
  const Case cases[] = {{10, 20, 1}, {29, 39, 1}, {30, 25, 0}, {15, 40, 0},
                        {9, 25, 0},  {15, 19, 0}, {-5, -5, 0}};
  for (const Case& c : cases) EXPECT_EQ(Call(Builtin_rc_in, &r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(RectBuiltins, EmptinessAndCombinations) {
  struct Case {
    Rect a, b;
    int intersect_result;
    Rect intersection;
    int union_result;
    Rect unite;
  };
  const Rect zero{0, 0, 0, 0};
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, 1, {5, 5, 10, 10}, 1, {0, 0, 20, 20}},
      // Disjoint: the intersection is zeroed.
      {{0, 0, 10, 10}, {20, 20, 30, 30}, 0, zero, 1, {0, 0, 30, 30}},
      // Touching edges share no pixel.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, zero, 1, {0, 0, 20, 10}},
      // An empty rectangle is left out of the union.
      {{0, 0, 10, 10}, {50, 50, 50, 60}, 0, zero, 1, {0, 0, 10, 10}},
      {{7, 7, 3, 9}, {1, 2, 3, 4}, 0, zero, 1, {1, 2, 3, 4}},
      {{7, 7, 3, 9}, {1, 1, 1, 1}, 0, zero, 0, zero},
  };
  for (const Case& c : cases) {
    // The nines show that the destination is written even when the result is 0; a skipped write
    // would leave them.
    Rect out{9, 9, 9, 9};
    EXPECT_EQ(Call(Builtin_rc_intersect, &out, &c.a, &c.b), c.intersect_result) << c.a << c.b;
    EXPECT_EQ(out, c.intersection) << c.a << c.b;
    out = Rect{9, 9, 9, 9};
    EXPECT_EQ(Call(Builtin_rc_union, &out, &c.a, &c.b), c.union_result) << c.a << c.b;
    EXPECT_EQ(out, c.unite) << c.a << c.b;
    EXPECT_EQ(Call(Builtin_rc_check, &c.a), c.a.right <= c.a.left || c.a.bottom <= c.a.top);
  }
  // The destination may be a source.
  Rect a{0, 0, 10, 10};
  // Zeroing the destination before reading the sources would lose a here. The second call has a as
  // its last argument, so both source positions are covered.
  const Rect b{5, -5, 15, 5};
  EXPECT_EQ(Call(Builtin_rc_intersect, &a, &a, &b), 1);
  EXPECT_EQ(a, (Rect{5, 0, 10, 5}));
  EXPECT_EQ(Call(Builtin_rc_union, &a, &b, &a), 1);
  EXPECT_EQ(a, (Rect{5, -5, 15, 5}));
}
}  // namespace
