// Integer geometry of the drawing code, in 64 bits so that no coordinate a script can pass
// overflows.
#pragma once

#include <cstdint>

namespace draw {

// a * b / c truncated toward zero, for |a| and |b| below 2^32 and c not 0: the product
// is formed as an unsigned magnitude, which holds it whole.
inline int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  const bool negative = (a < 0) != (b < 0) != (c < 0);
  const uint64_t ua = static_cast<uint64_t>(a < 0 ? -a : a);
  const uint64_t ub = static_cast<uint64_t>(b < 0 ? -b : b);
  const uint64_t uc = static_cast<uint64_t>(c < 0 ? -c : c);
  const uint64_t q = ua * ub / uc;
  return negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

}  // namespace draw
