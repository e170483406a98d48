// The processor kernels against the plain reference of their rules: the slot order, every
// (first, second, weight) triple of the blends, and every slot of both implementations
// over random rectangles with odd widths, negative strides and in-place calls.
#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/copy/dx_blt.h"
#include "tests/graphics/blend/blit_test_support.h"
#include "tests/graphics/copy/dx_blt_reference.h"

namespace {

namespace ref = dx_reference;

// Kernels of one kind share an argument list and a rule: DX_SLOT pastes the name after the
// underscore into DX_ARGS_ to form the call, and ExpectedPixel switches on the value to choose the
// reference formula. A new kind needs both.
enum Kind {
  KIND_KeyedBlend, KIND_MaskedBlend, KIND_MaskedColorBlend, KIND_Blend, KIND_ColorBlend,
  KIND_KeyCopy, KIND_Convert, KIND_GreyKeyed, KIND_Grey, KIND_TintKeyed, KIND_Tint,
};

// Every argument a kernel may take; each call reads the ones of its kind.
struct Args {
  // A kernel whose kind does not use a field simply leaves it unread, so the random test can fill
  // the whole record once and pass it to whichever slot is under test.
  int32_t alpha, level;
  uint32_t tint, colour, key;
  const uint8_t* mask;
  int32_t maskStride, width, height;
  uint8_t* dst;
  int32_t dstStride;
  const uint8_t *first, *second, *src;
  int32_t firstStride, secondStride, srcStride;
};

struct Slot {
  int slot;
  const char* name;
  Kind kind;
  // For every kind but KIND_Convert only f is read; a list with a single format leaves g at the -1
  // default of Formats.
  int f, g;  // the format; for conversions the source and destination formats
  // A lambda without captures, so it converts to a plain function pointer. It calls the virtual
  // member through the base reference, so the object passed in decides which implementation runs.
  void (*call)(CDxBltMMX& k, const Args& a);
  uintptr_t member[2];  // the member pointer's representation
};
struct Formats {
  int f, g = -1;
};
#define DX_FORMATS(...) Formats{__VA_ARGS__}
// The formats argument arrives with its own parentheses, so writing DX_FORMATS in front of it
// forms a macro call: (3, 0) becomes Formats{3, 0}, from which .f and .g are taken. The locals
// carry the names that the DX_ARGS_ lists refer to, and those that a kind leaves out are marked
// maybe_unused.
#define DX_SLOT(slot, name, kind, formats)                                                  \
  Slot{slot, #name, KIND_##kind, DX_FORMATS formats.f, DX_FORMATS formats.g,               \
       [](CDxBltMMX& k, const Args& a) {                                                     \
         [[maybe_unused]] auto alpha = a.alpha; [[maybe_unused]] auto level = a.level;        \
         [[maybe_unused]] auto tint = a.tint; [[maybe_unused]] auto colour = a.colour;        \
         [[maybe_unused]] auto key = a.key; [[maybe_unused]] auto mask = a.mask;              \
         [[maybe_unused]] auto maskStride = a.maskStride; auto width = a.width;               \
         auto height = a.height; auto dst = a.dst; auto dstStride = a.dstStride;              \
         [[maybe_unused]] auto first = a.first; [[maybe_unused]] auto second = a.second;      \
         [[maybe_unused]] auto src = a.src; [[maybe_unused]] auto firstStride = a.firstStride; \
         [[maybe_unused]] auto secondStride = a.secondStride;                                 \
         [[maybe_unused]] auto srcStride = a.srcStride;                                       \
         k.name(DX_ARGS_##kind);                                                              \
       },                                                                                    \
       {}},
// Expands the operation list twice: first to build the records, then to fill in their member
// pointers. Both passes follow the list's order, so the running index i pairs each pointer with
// its own record.
std::vector<Slot> Slots() {
  std::vector<Slot> slots = {DX_BLT_OPERATIONS(DX_SLOT)};
  int i = 0;
#define DX_MEMBER(slot, name, kind, formats) \
  { auto m = &CDxBltMMX::name; std::memcpy(slots[i++].member, &m, sizeof m); }
  // The bits are copied with memcpy because C++ has no cast from a member pointer to an integer.
  // The copy fits member only while such a pointer takes two words, which the static_assert in the
  // slot order test checks.
  DX_BLT_OPERATIONS(DX_MEMBER)
#undef DX_MEMBER
  return slots;
}

TEST(DxBlt, TheOperationsLieInSlotOrder) {
  static_assert(sizeof(&CDxBltMMX::Blend32) == 2 * sizeof(uintptr_t), "an Itanium member pointer");
  const std::vector<Slot> slots = Slots();
  ASSERT_EQ(slots.size(), 56u);
  // The list position, the declared slot number and the place in the virtual table must all agree.
  // With 8-byte pointers, slot 3 lies at offset 24, so its member pointer must hold 25.
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i].slot, static_cast<int>(i));
    // A virtual member's pointer holds 1 + its offset in the virtual table.
    EXPECT_EQ(slots[i].member[0], 1 + i * sizeof(void*)) << slots[i].name;
  }
}

TEST(DxBlt, TheHolderHasTheImplementationOfTheProcessor) {
  unsigned a, b, c, d;
  ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
  // Bit 23 of EDX from CPUID leaf 1 is the processor's MMX flag, read here independently of IsMMX.
  EXPECT_EQ(CDxBlt0::IsMMX(), static_cast<int>((d >> 23) & 1));
  ASSERT_NE(g_dxBlt.implementation, nullptr);
  // Both sides are booleans: the cast fails exactly when the held object is not a CDxBltASM, and
  // that must coincide with MMX being present.
  EXPECT_EQ(dynamic_cast<CDxBltASM*>(g_dxBlt.implementation) == nullptr, CDxBlt0::IsMMX() == 1);
}

// A buffer of rows, top-down or bottom-up.
struct Rows {
  std::vector<uint8_t> bytes;
  int32_t stride;
  uint8_t* first;
  Rows(TestRng& rng, int32_t row_bytes, int32_t rows, bool bottom_up) {
    // Up to 5 padding bytes per row make odd strides and unaligned rows, so a kernel that takes
    // the stride to equal the row's width reads or writes the wrong pixels.
    const int32_t step = row_bytes + rng.Range(0, 5);
    bytes.resize(static_cast<size_t>(step) * rows);
    for (uint8_t& b : bytes) b = rng.PixelByte();
    stride = bottom_up ? -step : step;
    // Bottom-up, the first row is the last one in memory and the stride leads back to the start.
    // With a step of 15 and 4 rows, first is at byte 45, the stride is -15 and row 3 begins at
    // byte 0.
    first = bottom_up ? bytes.data() + static_cast<size_t>(step) * (rows - 1) : bytes.data();
  }
  uint8_t* At(int f, int32_t i, int32_t j) { return first + static_cast<intptr_t>(j) * stride + i * ref::Bytes(f); }
};

// Gives the word one destination pixel must hold after the call. All operands are the values from
// before the call, which matters in place, where old_dst is also first or src.
uint32_t ExpectedPixel(const Slot& s, const Args& a, uint32_t old_dst, uint32_t first,
                       uint32_t second, uint32_t src, int mask) {
  const int f = s.f;
  switch (s.kind) {
    case KIND_KeyedBlend:
      // A keyed pixel yields the first operand, not the old destination; the two are the same only
      // in place.
      if (ref::BlendKeyMatches(f, second, a.key)) return first;
      return ref::Blend(f, ref::AlphaWeight(a.alpha), first, second);
    case KIND_Blend: return ref::Blend(f, ref::AlphaWeight(a.alpha), first, second);
    // The pixel's mask byte takes the place of the constant alpha and goes through the same weight
    // rule.
    case KIND_MaskedBlend: return ref::Blend(f, ref::AlphaWeight(mask), first, second);
    case KIND_ColorBlend: return ref::ColourBlend(f, ref::AlphaWeight(a.alpha), src, a.colour);
    case KIND_MaskedColorBlend: return ref::ColourBlend(f, ref::AlphaWeight(mask), src, a.colour);
    case KIND_KeyCopy:
      if (ref::CopyKeyMatches(f, src, a.key)) return f == 3 ? old_dst & 0x7FFF : old_dst;
      return f == 3 ? src & 0x7FFF : src;
    case KIND_Convert: return ref::Convert(s.f, s.g, src);
    case KIND_GreyKeyed:
      // Unlike the key copy, a kept 5:5:5 pixel stays as it was here, bit 15 included.
      if (ref::CopyKeyMatches(f, src, a.key)) return old_dst;
      return ref::Grey(f, a.level, src);
    case KIND_Grey: return ref::Grey(f, a.level, src);
    case KIND_TintKeyed:
      if (ref::CopyKeyMatches(f, src, a.key)) return old_dst;
      return ref::Tint(f, a.tint, src);
    case KIND_Tint: return ref::Tint(f, a.tint, src);
  }
  return 0;
}

// Every slot of both implementations over random rectangles.
TEST(DxBlt, EverySlotFollowsItsRule) {
  CDxBltMMX mmx;
  CDxBltASM plain;
  for (const Slot& s : Slots()) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(std::string(s.name) + " seed " + std::to_string(seed));
      // Slot numbers stay below 131, so no two pairs of seed and slot share a random stream: seed
      // 2 with slot 5 gives 267. The draws below are made in a fixed order, so a failure repeats
      // from the name and seed in the trace, and adding a draw changes every later value.
      TestRng rng(seed * 131 + static_cast<uint32_t>(s.slot));
      const int src_f = s.kind == KIND_Convert ? s.f : s.f;
      const int dst_f = s.kind == KIND_Convert ? s.g : s.f;
      const int32_t width = rng.Range(1, 11), height = rng.Range(1, 4);
      Rows dst(rng, width * ref::Bytes(dst_f), height, rng.OneIn(2));
      Rows second(rng, width * ref::Bytes(src_f), height, rng.OneIn(2));
      Rows mask(rng, width, height, rng.OneIn(2));
      // Sharing one buffer needs equal formats, since dst is sized for the destination's format.
      // Conversions can therefore run in place only when both formats are the same.
      const bool in_place = rng.OneIn(2) && src_f == dst_f;
      Args a{};
      a.alpha = rng.BiasedByte();
      // All 32 bits are random although the rule uses only the low byte, so a kernel that forgets
      // to mask the level is caught.
      a.level = static_cast<int32_t>(rng.Next());
      a.tint = rng.Next() & 0xFFFFFF;
      a.colour = rng.Next();
      a.width = width;
      a.height = height;
      a.dst = dst.first;
      a.dstStride = dst.stride;
      a.mask = mask.first;
      a.maskStride = mask.stride;
      // Blends read the destination as their first operand in place, or a buffer of its own.
      Rows first_rows(rng, width * ref::Bytes(src_f), height, rng.OneIn(2));
      a.first = in_place ? dst.first : first_rows.first;
      a.firstStride = in_place ? dst.stride : first_rows.stride;
      a.second = second.first;
      a.secondStride = second.stride;
      // One-source kinds read `src`: in place it is the destination.
      a.src = in_place ? dst.first : second.first;
      a.srcStride = in_place ? dst.stride : second.stride;
      // The key is taken from the top-left pixel of the operand that the kind compares, because a
      // purely random key would hardly ever match. Setting bit 15 as well exercises the 5:5:5
      // rules, which mask that bit out of the key.
      const uint8_t* key_pixel = (s.kind == KIND_KeyedBlend ? second.first : a.src);
      a.key = rng.OneIn(5) ? rng.Next() : ref::Load(src_f, key_pixel) | (rng.OneIn(3) ? 0x8000u : 0);
      // No key comparison looks at the top byte, so setting it must not change any result.
      if (rng.OneIn(4)) a.key |= 0xFF000000u;

      // Each implementation has to start from the same destination bytes, and the expected pixels
      // must be worked out before the first call overwrites operands in place.
      const std::vector<uint8_t> before = dst.bytes;
      std::vector<uint32_t> expected;
      for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
          auto at = [&](const uint8_t* p, int32_t stride, int f) {
            return ref::Load(f, p + static_cast<intptr_t>(j) * stride + i * ref::Bytes(f));
          };
          expected.push_back(ExpectedPixel(s, a, at(a.dst, a.dstStride, dst_f),
                                           at(a.first, a.firstStride, src_f),
                                           at(a.second, a.secondStride, src_f),
                                           at(a.src, a.srcStride, src_f),
                                           a.mask[static_cast<intptr_t>(j) * a.maskStride + i]));
        }
      for (CDxBltMMX* k : {static_cast<CDxBltMMX*>(&mmx), static_cast<CDxBltMMX*>(&plain)}) {
        // Restores the contents without changing the size, so the vector keeps its storage and
        // a.dst, and in place a.first and a.src, still point into it.
        dst.bytes = before;
        s.call(*k, a);
        // Counts pixels row by row, the order in which expected was filled.
        size_t n = 0;
        for (int32_t j = 0; j < height; ++j)
          for (int32_t i = 0; i < width; ++i, ++n)
            ASSERT_EQ(ref::Load(dst_f, dst.At(dst_f, i, j)), expected[n])
                << "pixel (" << i << ", " << j << ")" << (k == &plain ? " plain" : " mmx");
      }
    }
  }
}

// Every (first, second, weight) triple of the constant blends: each byte pair in channel
// 0 and, swapped, in channel 1, for every alpha; every 16-bit first word against a
// shuffled second word.
TEST(DxBlt, BlendsOfEveryTriple) {
  CDxBltMMX mmx;
  // 256 x 256, one pixel for each pair of byte values.
  const int32_t n = 65536;
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE("format " + std::to_string(f));
    const int bytes = ref::Bytes(f);
    std::vector<uint8_t> first(n * bytes), second(n * bytes), out(n * bytes);
    for (int32_t i = 0; i < n; ++i) {
      uint32_t a, b;
      if (bytes >= 3) {
        // For i = 0x1234 channel 0 blends 0x34 with 0x12 and channel 1 blends 0x12 with 0x34. The
        // 24-bit format drops the top byte when stored.
        a = (i & 255) | (i >> 8) << 8 | ((i * 7) & 255) << 16 | static_cast<uint32_t>(i & 255) << 24;
        b = (i >> 8) | (i & 255) << 8 | ((i * 13) & 255) << 16 | static_cast<uint32_t>(i >> 8) << 24;
      } else {
        a = static_cast<uint32_t>(i);
        // The multiplier is odd, so modulo 65536 each second word occurs exactly once: 1 gives
        // 40503 and 2 gives 15470.
        b = static_cast<uint32_t>(i * 40503u) & 0xFFFF;
      }
      ref::Store(f, &first[i * bytes], a);
      ref::Store(f, &second[i * bytes], b);
    }
    // Every alpha for the formats the copies use (32, 24 and 5:5:5 bits); for 5:6:5 the
    // edges and every 15th.
    for (int alpha = 0; alpha < 256; alpha += (f == 2 && alpha > 1 && alpha < 254) ? 15 : 1) {
      const int32_t row = n * bytes;
      if (f == 0) mmx.Blend32(alpha, n, 1, out.data(), row, first.data(), row, second.data(), row);
      if (f == 1) mmx.Blend24(alpha, n, 1, out.data(), row, first.data(), row, second.data(), row);
      if (f == 2) mmx.Blend565(alpha, n, 1, out.data(), row, first.data(), row, second.data(), row);
      if (f == 3) mmx.Blend555(alpha, n, 1, out.data(), row, first.data(), row, second.data(), row);
      const int w = ref::AlphaWeight(alpha);
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t want = ref::Blend(f, w, ref::Load(f, &first[i * bytes]), ref::Load(f, &second[i * bytes]));
        if (ref::Load(f, &out[i * bytes]) != want) {
          // Stops at the first wrong pixel, as a broken kernel could otherwise report thousands.
          ADD_FAILURE() << "alpha " << alpha << " pixel " << i;
          return;
        }
      }
    }
  }
}

// The rules' own examples, on the reference and on the kernels.
TEST(DxBlt, WorkedExamples) {
  CDxBltMMX k;
  uint8_t d[4], a[4], b[4];
  auto blend32 = [&](int alpha, uint32_t x, uint32_t y) {
    std::memcpy(a, &x, 4);
    std::memcpy(b, &y, 4);
    k.Blend32(alpha, 1, 1, d, 4, a, 4, b, 4);
    uint32_t v;
    std::memcpy(&v, d, 4);
    return v;
  };
  EXPECT_EQ(blend32(0, 0x11223344, 0xFFFFFFFF), 0x11223344u);
  // Alpha 255 becomes weight 256, so the second operand comes through exactly.
  EXPECT_EQ(blend32(255, 0x11223344, 0xA0B0C0D0), 0xA0B0C0D0u);
  // Alpha 128 becomes weight 129, and 255 x 129 / 256 = 128.5 is floored to 0x80.
  EXPECT_EQ(blend32(128, 0, 0xFFFFFFFF), 0x80808080u);
  EXPECT_EQ(ref::Convert(3, 0, 0x7FFF), 0xFFFFFFFFu);
  EXPECT_EQ(ref::Convert(0, 2, 0xFF808080), 0x8410u);
  // Blue 255 has luminance 13 x 255 / 128 = 25.9. Green and red rise from 0 to 25, while blue
  // moves by floor(-229.1) = -230, also to 25 (0x19).
  EXPECT_EQ(ref::Grey(0, 255, 0x000000FF), 0x00191919u);
  // Level 127 goes half way: red rises by 128 x 77 x 255 / 32768 = 76.7, floored to 76.
  EXPECT_EQ(ref::Grey(0, 127, 0x0000FF00) >> 16 & 255, 76u);
  EXPECT_EQ(ref::Tint(0, 0x00FF0000, 0x00FFFFFF), 0x00FF0000u);
  // Only the key loses bit 15 in this comparison, so a pixel with that bit set matches no key.
  EXPECT_FALSE(ref::BlendKeyMatches(3, 0x8123, 0x8123));
  EXPECT_TRUE(ref::BlendKeyMatches(3, 0x0123, 0x8123));
  // CopyKeyed555 clears bit 15 of every pixel, kept or copied.
  uint16_t src[2] = {0x8001, 0x8002}, dst[2] = {0xFFFF, 0xFFFF};
  // The first pixel matches the key in its low 15 bits and keeps the destination; the second is
  // copied.
  k.CopyKeyed555(0x0001, 2, 1, reinterpret_cast<uint8_t*>(dst), 4, reinterpret_cast<const uint8_t*>(src), 4);
  EXPECT_EQ(dst[0], 0x7FFF);
  EXPECT_EQ(dst[1], 0x0002);
}

}  // namespace
