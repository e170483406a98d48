// The processor pixel kernels: 56 row-loop operations on rectangles of pixels (constant,
// mask-weighted and colour blends, key copies, format conversions, grey and tint) for the
// four direct-colour formats, behind one interface, and the holder that owns the
// implementation chosen for the processor at start.
//
// Formats F: 0 32-bit (B, G, R, A), 1 24-bit (B, G, R), 2 16-bit 5:6:5, 3 16-bit 5:5:5 (bit
// 15 written 0). Every operation takes a width and a height (at least 1) and, per buffer,
// the first pixel of the first row and the signed step to the next row. The destination
// may be the first source: every pixel is read before it is written.
#pragma once

#include <cstdint>

// The parameters of each kind of operation.
#define DX_PARAMS_KeyedBlend                                                           \
  int32_t alpha, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride,       \
      const uint8_t *first, int32_t firstStride, const uint8_t *second,                \
      int32_t secondStride, uint32_t key
#define DX_ARGS_KeyedBlend \
  alpha, width, height, dst, dstStride, first, firstStride, second, secondStride, key
#define DX_PARAMS_MaskedBlend                                                            \
  const uint8_t *mask, int32_t maskStride, int32_t width, int32_t height, uint8_t *dst, \
      int32_t dstStride, const uint8_t *first, int32_t firstStride, const uint8_t *second, \
      int32_t secondStride
#define DX_ARGS_MaskedBlend \
  mask, maskStride, width, height, dst, dstStride, first, firstStride, second, secondStride
#define DX_PARAMS_MaskedColorBlend                                                       \
  const uint8_t *mask, int32_t maskStride, int32_t width, int32_t height, uint8_t *dst, \
      int32_t dstStride, const uint8_t *src, int32_t srcStride, uint32_t colour
#define DX_ARGS_MaskedColorBlend \
  mask, maskStride, width, height, dst, dstStride, src, srcStride, colour
#define DX_PARAMS_Blend                                                                \
  int32_t alpha, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride,       \
      const uint8_t *first, int32_t firstStride, const uint8_t *second,                \
      int32_t secondStride
#define DX_ARGS_Blend \
  alpha, width, height, dst, dstStride, first, firstStride, second, secondStride
#define DX_PARAMS_ColorBlend                                                     \
  int32_t alpha, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, \
      const uint8_t *src, int32_t srcStride, uint32_t colour
#define DX_ARGS_ColorBlend alpha, width, height, dst, dstStride, src, srcStride, colour
#define DX_PARAMS_KeyCopy                                                        \
  uint32_t key, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, \
      const uint8_t *src, int32_t srcStride
#define DX_ARGS_KeyCopy key, width, height, dst, dstStride, src, srcStride
#define DX_PARAMS_Convert                                                 \
  int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, const uint8_t *src, \
      int32_t srcStride
#define DX_ARGS_Convert width, height, dst, dstStride, src, srcStride
#define DX_PARAMS_GreyKeyed                                                      \
  int32_t level, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, \
      const uint8_t *src, int32_t srcStride, uint32_t key
#define DX_ARGS_GreyKeyed level, width, height, dst, dstStride, src, srcStride, key
#define DX_PARAMS_Grey                                                           \
  int32_t level, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, \
      const uint8_t *src, int32_t srcStride
#define DX_ARGS_Grey level, width, height, dst, dstStride, src, srcStride
#define DX_PARAMS_TintKeyed                                                       \
  uint32_t tint, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, \
      const uint8_t *src, int32_t srcStride, uint32_t key
#define DX_ARGS_TintKeyed tint, width, height, dst, dstStride, src, srcStride, key
#define DX_PARAMS_Tint                                                            \
  uint32_t tint, int32_t width, int32_t height, uint8_t *dst, int32_t dstStride, \
      const uint8_t *src, int32_t srcStride
#define DX_ARGS_Tint tint, width, height, dst, dstStride, src, srcStride

// The 56 operations in slot order: X(slot, name, kind, formats), the formats the
// template arguments of the kind's implementation (F, or source and destination F).
#define DX_BLT_OPERATIONS(X)                                 \
  X(0, BlendKeyed32, KeyedBlend, (0))                        \
  X(1, BlendMasked32, MaskedBlend, (0))                      \
  X(2, BlendColorMasked32, MaskedColorBlend, (0))            \
  X(3, Blend32, Blend, (0))                                  \
  X(4, BlendColor32, ColorBlend, (0))                        \
  X(5, BlendKeyed24, KeyedBlend, (1))                        \
  X(6, BlendMasked24, MaskedBlend, (1))                      \
  X(7, BlendColorMasked24, MaskedColorBlend, (1))            \
  X(8, Blend24, Blend, (1))                                  \
  X(9, BlendColor24, ColorBlend, (1))                        \
  X(10, BlendKeyed565, KeyedBlend, (2))                      \
  X(11, BlendMasked565, MaskedBlend, (2))                    \
  X(12, BlendColorMasked565, MaskedColorBlend, (2))          \
  X(13, Blend565, Blend, (2))                                \
  X(14, BlendColor565, ColorBlend, (2))                      \
  X(15, BlendKeyed555, KeyedBlend, (3))                      \
  X(16, BlendMasked555, MaskedBlend, (3))                    \
  X(17, BlendColorMasked555, MaskedColorBlend, (3))          \
  X(18, Blend555, Blend, (3))                                \
  X(19, BlendColor555, ColorBlend, (3))                      \
  X(20, CopyKeyed32, KeyCopy, (0))                           \
  X(21, CopyKeyed24, KeyCopy, (1))                           \
  X(22, CopyKeyed565, KeyCopy, (2))                          \
  X(23, CopyKeyed555, KeyCopy, (3))                          \
  X(24, Convert555To555, Convert, (3, 3))                    \
  X(25, Convert555To565, Convert, (3, 2))                    \
  X(26, Convert555To24, Convert, (3, 1))                     \
  X(27, Convert555To32, Convert, (3, 0))                     \
  X(28, Convert565To555, Convert, (2, 3))                    \
  X(29, Convert565To565, Convert, (2, 2))                    \
  X(30, Convert565To24, Convert, (2, 1))                     \
  X(31, Convert565To32, Convert, (2, 0))                     \
  X(32, Convert24To555, Convert, (1, 3))                     \
  X(33, Convert24To565, Convert, (1, 2))                     \
  X(34, Convert24To24, Convert, (1, 1))                      \
  X(35, Convert24To32, Convert, (1, 0))                      \
  X(36, Convert32To555, Convert, (0, 3))                     \
  X(37, Convert32To565, Convert, (0, 2))                     \
  X(38, Convert32To24, Convert, (0, 1))                      \
  X(39, Convert32To32, Convert, (0, 0))                      \
  X(40, GreyKeyed32, GreyKeyed, (0))                         \
  X(41, Grey32, Grey, (0))                                   \
  X(42, GreyKeyed24, GreyKeyed, (1))                         \
  X(43, Grey24, Grey, (1))                                   \
  X(44, GreyKeyed565, GreyKeyed, (2))                        \
  X(45, Grey565, Grey, (2))                                  \
  X(46, GreyKeyed555, GreyKeyed, (3))                        \
  X(47, Grey555, Grey, (3))                                  \
  X(48, TintKeyed32, TintKeyed, (0))                         \
  X(49, Tint32, Tint, (0))                                   \
  X(50, TintKeyed24, TintKeyed, (1))                         \
  X(51, Tint24, Tint, (1))                                   \
  X(52, TintKeyed565, TintKeyed, (2))                        \
  X(53, Tint565, Tint, (2))                                  \
  X(54, TintKeyed555, TintKeyed, (3))                        \
  X(55, Tint555, Tint, (3))

#define DX_BLT_COUNT_ONE(slot, name, kind, formats) +1
constexpr int DX_BLT_OPERATION_COUNT = 0 DX_BLT_OPERATIONS(DX_BLT_COUNT_ONE);
#undef DX_BLT_COUNT_ONE
static_assert(DX_BLT_OPERATION_COUNT == 56, "56 operations");

// The interface, and the implementation for processors with MMX: the 56 operations in
// slot order, then the destructor (virtual, so that an implementation is deleted whole).
class CDxBltMMX {
 public:
#define DX_BLT_DECLARE(slot, name, kind, formats) virtual void name(DX_PARAMS_##kind);
  DX_BLT_OPERATIONS(DX_BLT_DECLARE)
#undef DX_BLT_DECLARE
  virtual ~CDxBltMMX();
};

// The same operations in plain integer code, with the same results.
class CDxBltASM : public CDxBltMMX {
 public:
#define DX_BLT_DECLARE(slot, name, kind, formats) void name(DX_PARAMS_##kind) override;
  DX_BLT_OPERATIONS(DX_BLT_DECLARE)
#undef DX_BLT_DECLARE
};

// The holder of the implementation chosen at start.
class CDxBlt0 {
 public:
  virtual ~CDxBlt0();
  // 1 when the processor has MMX (bit 23 of EDX of CPUID leaf 1), 0 without it or without
  // CPUID; read at the first call (after detecting the processor) and kept.
  static int IsMMX();
  CDxBltMMX* implementation = nullptr;
};

// The one holder; its implementation exists from before WinMain to process exit.
extern CDxBlt0 g_dxBlt;
// Chooses the implementation (CDxBltMMX with MMX, else CDxBltASM) and registers
// TermDxBlt for process exit; run by a dynamic initialiser beside g_dxBlt.
void InitDxBlt();
// Deletes the implementation, leaving the bare holder.
void TermDxBlt();
