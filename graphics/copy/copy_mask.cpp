// The band copy through an attached mask plane.
#include "graphics/copy/copy_mask.h"

#include <algorithm>
#include <cstring>

#include "graphics/copy/copy_geometry.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/copy/copy_rows.h"

namespace {

template <int Bytes>
void BandRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t n, uint32_t alpha,
             uint32_t level) {
  for (int32_t i = 0; i < n; ++i)
    if (static_cast<uint32_t>(m[i]) - alpha <= level) std::memcpy(d + i * Bytes, s + i * Bytes, Bytes);
}
using BandRowFn = void (*)(uint8_t*, const uint8_t*, const uint8_t*, int32_t, uint32_t, uint32_t);
constexpr BandRowFn kBandRows[4] = {&BandRow<1>, &BandRow<2>, &BandRow<3>, &BandRow<4>};

}  // namespace

int32_t CopyPlaneBandMaskMasked(Plane* dst, int32_t x, int32_t y, const Plane* src, int32_t sx,
                                int32_t sy, int32_t w, int32_t h, const Plane* mask,
                                int32_t alpha, int32_t level) {
  if (!dst || !src || !mask || GetPlaneBitCount(mask) != 8) return 0;
  const int bits = GetPlaneBitCount(src);
  if (bits != GetPlaneBitCount(dst) || bits < 8 || bits % 8) return 0;
  const int bytes = bits / 8;
  CopyArea area;
  if (!ClipCopyArea(dst, x, y, src, sx, sy, w, h,
                    std::min(GetPlaneWidth(src), GetPlaneWidth(mask)),
                    std::min(GetPlaneHeight(src), GetPlaneHeight(mask)), &area))
    return 0;
  if (!ReadSourceBeforeWrites(&area, bytes, bytes)) return 0;
  const uint8_t* mask_first = UncheckedPixelAddress(mask, area.sx, area.sy);
  const ptrdiff_t mask_step = -static_cast<ptrdiff_t>(mask->stride);
  const BandRowFn row = kBandRows[bytes - 1];
  const uint32_t a = static_cast<uint32_t>(alpha), l = static_cast<uint32_t>(level);
  RunCopyRows(area.rows, area.columns, [&](int32_t j) {
    row(area.dst + j * area.dst_step, area.src + j * area.src_step, mask_first + j * mask_step,
        area.columns, a, l);
  });
  return 1;
}
