// The scaled blit over any sizes, depths, rectangles (int32 extremes included), clip,
// mirroring, attached-plane size and record: planes are allocated to their exact size, so
// the sanitizers see any read or write outside them, and every result must equal the
// plain reference blit, byte for byte, with the same result code.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "graphics/blend/stretch_blit.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"
#include "graphics/planes/palette.h"
#include "graphics/planes/plane.h"
#include "host/settings.h"
#include "script/vm/thread_slots.h"
#include "tests/fuzz/pixel_fuzz_support.h"
#include "tests/graphics/blend/stretch_reference.h"


namespace {

// The fuzzer's bytes, with this target's coordinates.
struct Input : FuzzInput {
  // A coordinate: mostly near the planes, sometimes anything.
  int32_t Coordinate() {
    const uint8_t kind = Byte();
    if (kind < 200) return static_cast<int32_t>(Byte() % 48) - 12;
    if (kind < 230) return static_cast<int32_t>(kind & 1 ? INT32_MAX - (Byte() & 3) : INT32_MIN + (Byte() & 3));
    return static_cast<int32_t>(Word());
  }
  Rect Rectangle() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
};

// A plane of `bytes` per pixel, or of 1 or 4 bits for bytes 0 (bits given).
Plane* MakePlane(Input& in, int32_t w, int32_t h, int bytes, int low_bits = 0) {
  const int32_t bits = bytes ? bytes * 8 : low_bits;
  const uint32_t entries = bytes == 1 ? 1u + in.Byte() : bytes == 0 ? 1u << low_bits : 0u;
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
  // The attached plane's depth: mostly 8 bits, also wider, and 1 or 4 bits (refused by
  // the masked modes, a bound for the others).
  static const int kAttachedBytes[8] = {1, 1, 1, 2, 3, 4, 0, 0};
  const uint8_t attached_depth = in.Byte();
  g_colorMapping = depths >> 4 & 1;
  g_multiThreading = depths >> 5 & 1;
  const bool whole_source = depths >> 6 & 1, whole_destination = depths >> 7 & 1;
  BlendParams blend = {static_cast<uint8_t>(in.Byte() % 40), in.Byte(), in.Byte(), in.Byte(),
                       in.Word(), in.Word()};
  const Rect src_rect = in.Rectangle(), dst_rect = in.Rectangle(), clip = in.Rectangle();

  Plane* src = MakePlane(in, sw, sh, sb);
  Plane* dst = MakePlane(in, dw, dh, db);
  Plane* attached =
      attached_size ? MakePlane(in, 1 + attached_size % 24, 1 + attached_size / 24 % 24,
                                kAttachedBytes[attached_depth & 7], attached_depth & 8 ? 4 : 1)
                    : nullptr;
  if (!src || !dst || (attached_size && !attached)) std::abort();
  SetPlaneClip(dst, &clip);
  Plane* expected = nullptr;
  {
    BitmapInfoHeader* header = AllocatePlaneHeader(db * 8, CountPlaneColors(dst));
    std::memcpy(header, dst->header, sizeof(BitmapInfoHeader) + 4 * CountPlaneColors(dst));
    expected = CreatePlaneFromHeader(header);
    if (!expected) std::abort();
    std::memcpy(expected->bits, dst->bits, static_cast<size_t>(dst->stride) * dh);
    expected->clip = dst->clip;
  }
  const BlendParams before = blend;
  const Rect* sr = whole_source ? nullptr : &src_rect;
  const Rect* dr = whole_destination ? nullptr : &dst_rect;
  const int result = StretchBlitPlane(dst, dr, src, sr, attached, &blend);
  const int reference = ReferenceStretchBlit(expected, dr, src, sr, attached, &blend);
  if (result != reference) std::abort();
  if (std::memcmp(dst->bits, expected->bits, static_cast<size_t>(dst->stride) * dh) != 0) std::abort();
  if (std::memcmp(&before, &blend, sizeof blend) != 0) std::abort();
  for (Plane* p : {src, dst, attached, expected}) DeletePlane(p);
  return 0;
}
