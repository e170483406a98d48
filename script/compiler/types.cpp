// The node pool shared by expression trees and type descriptions, and the type helpers.
#include "script/compiler/compiler_internal.h"

namespace compiler {

// Nodes are runs of words in one array, taken from the bottom while IsFileState holds and from the
// top otherwise, until the two ends meet. A node is named by the index of its second word, with
// its kind in the word before. The type helpers treat basic types as plain codes and follow node
// arguments for the rest.
int32_t g_pool[kPoolWords];
int32_t g_poolBottom;
int32_t g_poolTop;
int32_t g_type;

int32_t AllocNode(int32_t words) {
  if (IsFileState(g_declState)) {
    if (g_poolTop - g_poolBottom < words) CompileError(ERR_HEAP);
    const int32_t at = g_poolBottom;
    // With the bottom at 10, three words occupy 10 to 12 and the result is 11: kind at 10,
    // arguments at 11 and 12.
    g_poolBottom += words;
    return at + 1;
  }
  if (g_poolTop - g_poolBottom < words) CompileError(ERR_HEAP);
  g_poolTop -= words;
  return g_poolTop + 1;
}

int32_t MakeNode2(int32_t kind, int32_t a) {
  const int32_t n = AllocNode(2);
  g_pool[n - 1] = kind;
  g_pool[n] = a;
  return n;
}

int32_t MakeNode3(int32_t kind, int32_t a, int32_t b) {
  const int32_t n = AllocNode(3);
  g_pool[n - 1] = kind;
  g_pool[n] = a;
  g_pool[n + 1] = b;
  return n;
}

int32_t MakeNode4(int32_t kind, int32_t a, int32_t b, int32_t c) {
  const int32_t n = AllocNode(4);
  g_pool[n - 1] = kind;
  g_pool[n] = a;
  g_pool[n + 1] = b;
  g_pool[n + 2] = c;
  return n;
}

int32_t MakeConstant(uint32_t value, bool is_float) {
  return MakeNode3(NODE_CONST, static_cast<int32_t>(value), is_float ? 1 : 0);
}

int32_t PointerTo(int32_t type) { return MakeNode2(TYPE_POINTER, type); }

bool IsUnsignedType(int32_t t) { return t == TYPE_UINT || t == TYPE_USHORT || t == TYPE_UCHAR; }
bool IsScalarType(int32_t t) { return IsBasicType(t) || IsPointerType(t); }

int32_t SizeOfType(int32_t t) {
  // Arrays of arrays multiply their counts on the way down to the item type.
  int64_t count = 1;
  while (t > 0 && TypeKind(t) == TYPE_ARRAY) {
    count *= TypeArg(t, 1);
    // The cap keeps the next product within 64 bits. For int[3][4] the count is 12 and the size 12
    // * 4 = 48.
    if (count > kMaxObjectSize) count = kMaxObjectSize + 1;
    t = TypeArg(t, 0);
  }
  int64_t size;
  switch (t) {
    case TYPE_CHAR:
    case TYPE_UCHAR: size = 1; break;
    case TYPE_SHORT:
    case TYPE_USHORT: size = 2; break;
    case TYPE_INT:
    case TYPE_UINT:
    case TYPE_FLOAT: size = 4; break;
    default:
      if (t <= 0) CompileError(ERR_DECLARATION);
      switch (TypeKind(t)) {
        // The pointed-to type is not sized, so a pointer to a struct whose size word is still
        // negative is accepted.
        case TYPE_POINTER: size = 4; break;
        case TYPE_STRUCT:
        case TYPE_UNION:
          if (TypeArg(t, 0) < 0) CompileError(ERR_DECLARATION);
          size = TypeArg(t, 0);
          break;
        default: CompileError(ERR_DECLARATION);
      }
  }
  size *= count;
  if (size > kMaxObjectSize) CompileError(ERR_DECLARATION);
  return static_cast<int32_t>(size);
}

int32_t PromoteTypes(int32_t a, int32_t b) {
  if (a == TYPE_FLOAT || b == TYPE_FLOAT) return TYPE_FLOAT;
  const int32_t sa = SizeOfType(a), sb = SizeOfType(b);
  if (sa != sb) return sa > sb ? a : b;
  // At equal size an unsigned operand wins: int with unsigned int gives unsigned int. Small types
  // are not widened, so two chars stay char.
  return IsUnsignedType(a) || !IsUnsignedType(b) ? a : b;
}

void CheckTypesMatch(int32_t a, int32_t b) {
  for (;;) {
    if (a == b) return;
    // The sign tests come first because a negative code is no pool index and has no kind to read.
    if (a < 0 || b < 0 || TypeKind(a) != TypeKind(b)) CompileError(ERR_TYPE);
    switch (TypeKind(a)) {
      case TYPE_POINTER:
      case TYPE_ARRAY:
      case TYPE_FUNCTION:
        // Only the first argument is followed, so int[3] matches int[4].
        a = TypeArg(a, 0);
        b = TypeArg(b, 0);
        continue;
      case TYPE_STRUCT:
      case TYPE_UNION:
        if (TypeArg(a, 0) != TypeArg(b, 0)) CompileError(ERR_TYPE);
        return;
      default: CompileError(ERR_TYPE);
    }
  }
}

}  // namespace compiler
