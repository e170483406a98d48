// Rectangle builtins over the platform's RECT in script memory: left, top, right, bottom as
// signed 32-bit words, right and bottom exclusive. A rectangle is empty when right <= left
// or bottom <= top. Sums wrap as 32-bit words.
#include "script/builtins/builtin.h"

namespace {
struct Rect {
  int32_t left, top, right, bottom;
};
static_assert(sizeof(Rect) == 16, "a rectangle is four words");

Rect* ArgRect(const uint32_t* args, int k) { return ArgPtr<Rect>(args, k); }
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
}  // namespace

int32_t Builtin_rc_empty(uint32_t* args) {
  Rect* r = ArgRect(args, 0);
  if (!r) return 0;
  *r = Rect{};
  return 1;
}

int32_t Builtin_rc_set(uint32_t* args) {
  Rect* r = ArgRect(args, 0);
  if (!r) return 0;
  *r = Rect{ArgInt(args, 1), ArgInt(args, 2), ArgInt(args, 3), ArgInt(args, 4)};
  return 1;
}

int32_t Builtin_rc_setwh(uint32_t* args) {
  Rect* r = ArgRect(args, 0);
  if (!r) return 0;
  const int32_t x = ArgInt(args, 1), y = ArgInt(args, 2);
  *r = Rect{x, y, Add(x, ArgInt(args, 3)), Add(y, ArgInt(args, 4))};
  return 1;
}

int32_t Builtin_rc_copy(uint32_t* args) {
  Rect* dst = ArgRect(args, 0);
  const Rect* src = ArgRect(args, 1);
  if (!dst || !src) return 0;
  *dst = *src;
  return 1;
}

int32_t Builtin_rc_move(uint32_t* args) {
  Rect* r = ArgRect(args, 0);
  if (!r) return 0;
  const int32_t dx = ArgInt(args, 1), dy = ArgInt(args, 2);
  *r = Rect{Add(r->left, dx), Add(r->top, dy), Add(r->right, dx), Add(r->bottom, dy)};
  return 1;
}

// The destination may be one of the sources: the result is formed before it is stored.
int32_t Builtin_rc_intersect(uint32_t* args) {
  Rect* dst = ArgRect(args, 0);
  const Rect* a = ArgRect(args, 1);
  const Rect* b = ArgRect(args, 2);
  if (!dst || !a || !b) return 0;
  const Rect r{Max(a->left, b->left), Max(a->top, b->top), Min(a->right, b->right),
               Min(a->bottom, b->bottom)};
  if (IsEmpty(r)) {
    *dst = Rect{};
    return 0;
  }
  *dst = r;
  return 1;
}

int32_t Builtin_rc_union(uint32_t* args) {
  Rect* dst = ArgRect(args, 0);
  const Rect* a = ArgRect(args, 1);
  const Rect* b = ArgRect(args, 2);
  if (!dst || !a || !b) return 0;
  const bool a_empty = IsEmpty(*a), b_empty = IsEmpty(*b);
  Rect r{};
  if (a_empty && b_empty) {
    *dst = r;
    return 0;
  }
  if (a_empty) {
    r = *b;
  } else if (b_empty) {
    r = *a;
  } else {
    r = Rect{Min(a->left, b->left), Min(a->top, b->top), Max(a->right, b->right),
             Max(a->bottom, b->bottom)};
  }
  *dst = r;
  return 1;
}

int32_t Builtin_rc_inflate(uint32_t* args) {
  Rect* r = ArgRect(args, 0);
  if (!r) return 0;
  const int32_t dx = ArgInt(args, 1), dy = ArgInt(args, 2);
  *r = Rect{Sub(r->left, dx), Sub(r->top, dy), Add(r->right, dx), Add(r->bottom, dy)};
  return 1;
}

int32_t Builtin_rc_in(uint32_t* args) {
  const Rect* r = ArgRect(args, 0);
  if (!r) return 0;
  const int32_t x = ArgInt(args, 1), y = ArgInt(args, 2);
  return x >= r->left && x < r->right && y >= r->top && y < r->bottom;
}

// A null rectangle counts as empty.
int32_t Builtin_rc_check(uint32_t* args) {
  const Rect* r = ArgRect(args, 0);
  return !r || IsEmpty(*r);
}
