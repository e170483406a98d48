// The rotating blits (nearest and smooth) over any sizes, depths, rectangles (int32 extremes and the 32768 limit
// included), angles, clip, mirroring, attached-plane size and depth (1 and 4 bits too) and
// record: planes are allocated to their exact size, so the sanitizers see any read or write
// outside them, and every result must equal the plain reference blit, byte for byte, with
// the same result code and blend table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate/rotate_kernels.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"
#include "tests/fuzz/pixel_fuzz_support.h"
#include "tests/graphics/rotate/rotate_reference.h"
#include "tests/graphics/rotate_bilinear/rotate_smooth_reference.h"


namespace {

// The fuzzer's bytes, with this target's coordinates.
struct Input : FuzzInput {
  // A coordinate: mostly near the planes, sometimes anything.
  int32_t Coordinate() {
    const uint8_t kind = Byte();
    if (kind < 200) return static_cast<int32_t>(Byte() % 48) - 12;
    if (kind < 215) return static_cast<int32_t>(kind & 1 ? INT32_MAX - (Byte() & 3) : INT32_MIN + (Byte() & 3));
    if (kind < 230) return (kind & 1 ? 32768 : -32768) + static_cast<int32_t>(Byte() % 5) - 2;
    return static_cast<int32_t>(Word());
  }
  Rect Rectangle() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
  // An angle: mostly a multiple of 512 or a neighbour of one, sometimes anything.
  int32_t Angle() {
    const uint8_t kind = Byte();
    if (kind < 160) return 512 * static_cast<int32_t>(kind % 9 - 4) + static_cast<int32_t>(Byte() % 5) - 2;
    return static_cast<int32_t>(Word());
  }
};

Plane* MakePlane(Input& in, int32_t w, int32_t h, int32_t bits) {
  // A 16-bit plane carries a palette too: in index + alpha form its colours come from it.
  const uint32_t entries = bits <= 8 ? 1u + in.Byte() % (1u << bits) : bits == 16 ? 256u : 0u;
  return MakeFuzzPlane(in, w, h, bits, entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareBlitTables();
  Input in{{data, size}};
  const uint8_t depths = in.Byte();
  const int sb = 1 + (depths & 3), db = 1 + (depths >> 2 & 3);
  const int32_t sw = 1 + in.Byte() % 24, sh = 1 + in.Byte() % 24;
  const int32_t dw = 1 + in.Byte() % 24, dh = 1 + in.Byte() % 24;
  const uint8_t attached_size = in.Byte();
  g_colorMapping = depths >> 4 & 1;
  g_multiThreading = depths >> 5 & 1;
  const bool whole_source = depths >> 6 & 1, whole_destination = depths >> 7 & 1;
  BlendParams blend = {static_cast<uint8_t>(in.Byte() % 40), in.Byte(), in.Byte(), in.Byte(),
                       in.Word(), in.Word()};
  const Rect src_rect = in.Rectangle(), dst_rect = in.Rectangle(), clip = in.Rectangle();

  const int32_t angle = in.Angle();
  static const int32_t kAttachedBits[8] = {1, 4, 8, 8, 8, 16, 24, 32};
  const int32_t attached_bits = kAttachedBits[in.Byte() & 7];
  Plane* src = MakePlane(in, sw, sh, sb * 8);
  Plane* dst = MakePlane(in, dw, dh, db * 8);
  Plane* attached = attached_size ? MakePlane(in, 1 + attached_size % 24, 1 + attached_size / 24 % 24, attached_bits) : nullptr;
  if (!src || !dst || (attached_size && !attached)) std::abort();
  SetPlaneClip(dst, &clip);
  const auto clone = [&](const Plane* from) {
    BitmapInfoHeader* header = AllocatePlaneHeader(db * 8, CountPlaneColors(from));
    std::memcpy(header, from->header, sizeof(BitmapInfoHeader) + 4 * CountPlaneColors(from));
    Plane* copy = CreatePlaneFromHeader(header);
    if (!copy) std::abort();
    std::memcpy(copy->bits, from->bits, static_cast<size_t>(from->stride) * dh);
    copy->clip = from->clip;
    return copy;
  };
  Plane* expected = clone(dst);
  Plane* smooth = clone(dst);
  Plane* smooth_expected = clone(dst);
  const BlendParams before = blend;
  const Rect* sr = whole_source ? nullptr : &src_rect;
  const Rect* dr = whole_destination ? nullptr : &dst_rect;
  static const uint8_t kMarker = 0;
  g_rotateBlendTable = &kMarker;
  const uint8_t* table = &kMarker;
  const int result = RotateBlitPlane(dst, dr, src, sr, attached, &blend, angle);
  const int reference = ReferenceRotateBlit(expected, dr, src, sr, attached, &blend, angle, &table);
  if (result != reference || g_rotateBlendTable != table) std::abort();
  if (std::memcmp(dst->bits, expected->bits, static_cast<size_t>(dst->stride) * dh) != 0) std::abort();
  if (std::memcmp(&before, &blend, sizeof blend) != 0) std::abort();
  // The smooth blit: the same checks against its reference, and gblit's table untouched.
  g_rotateSmoothBlendTable = &kMarker;
  const uint8_t* smooth_table = &kMarker;
  const uint8_t* nearest_table = g_rotateBlendTable;
  const int smooth_result = RotateBlitPlaneSmooth(smooth, dr, src, sr, attached, &blend, angle);
  const int smooth_reference = ReferenceRotateBlitSmooth(smooth_expected, dr, src, sr, attached,
                                                         &blend, angle, &smooth_table);
  if (smooth_result != smooth_reference || g_rotateSmoothBlendTable != smooth_table ||
      g_rotateBlendTable != nearest_table)
    std::abort();
  if (std::memcmp(smooth->bits, smooth_expected->bits, static_cast<size_t>(dst->stride) * dh) != 0)
    std::abort();
  if (std::memcmp(&before, &blend, sizeof blend) != 0) std::abort();
  for (Plane* p : {src, dst, attached, expected, smooth, smooth_expected}) DeletePlane(p);
  return 0;
}
