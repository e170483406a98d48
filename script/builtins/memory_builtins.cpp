// Memory builtins. Blocks come from the C runtime's heap, the same heap that mload blocks
// and strdup copies come from, so a script frees any of them with free. The copy and fill
// builtins return 1 instead of the destination, and 0 without touching anything when an
// address they would use is null.
#include <cstdlib>
#include <cstring>

#include "script/builtins/builtin.h"

namespace {
int32_t Address(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }
}  // namespace

int32_t Builtin_malloc(uint32_t* args) { return Address(std::malloc(ArgWord(args, 0))); }

int32_t Builtin_realloc(uint32_t* args) {
  return Address(std::realloc(ArgPtr<void>(args, 0), ArgWord(args, 1)));
}

int32_t Builtin_free(uint32_t* args) {
  std::free(ArgPtr<void>(args, 0));
  return 1;
}

int32_t Builtin_memcpy(uint32_t* args) {
  void* dst = ArgPtr<void>(args, 0);
  const void* src = ArgPtr<void>(args, 1);
  const size_t count = ArgWord(args, 2);
  if (count == 0) return 1;
  if (!dst || !src) return 0;
  std::memcpy(dst, src, count);
  return 1;
}

int32_t Builtin_memmove(uint32_t* args) {
  void* dst = ArgPtr<void>(args, 0);
  const void* src = ArgPtr<void>(args, 1);
  const size_t count = ArgWord(args, 2);
  if (count == 0) return 1;
  if (!dst || !src) return 0;
  std::memmove(dst, src, count);
  return 1;
}

int32_t Builtin_memset(uint32_t* args) {
  void* dst = ArgPtr<void>(args, 0);
  const size_t count = ArgWord(args, 2);
  if (count == 0) return 1;
  if (!dst) return 0;
  std::memset(dst, ArgInt(args, 1), count);
  return 1;
}

// Compares as unsigned bytes and reports only the sign: -1, 0 or 1. A null block comes
// before every other one.
int32_t Builtin_memcmp(uint32_t* args) {
  const void* a = ArgPtr<void>(args, 0);
  const void* b = ArgPtr<void>(args, 1);
  const size_t count = ArgWord(args, 2);
  if (count == 0) return 0;
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  const int r = std::memcmp(a, b, count);
  return (r > 0) - (r < 0);
}

// Exchanges the bytes pairwise from the start, so overlapping ranges give the result of
// that order (a and a + 1 rotate the bytes).
int32_t Builtin_memswap(uint32_t* args) {
  unsigned char* a = ArgPtr<unsigned char>(args, 0);
  unsigned char* b = ArgPtr<unsigned char>(args, 1);
  const int32_t count = ArgInt(args, 2);
  if (count > 0 && (!a || !b)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
  return 1;
}
