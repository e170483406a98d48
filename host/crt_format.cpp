#include "host/crt_format.h"

#include <cstdarg>

// msvcrt's own formatter, declared by its export name so that no header can redirect it.
extern "C" int __cdecl _vsnprintf(char* buffer, size_t count, const char* format, va_list args);

size_t FormatScriptText(char* dst, size_t size, const char* format, const uint32_t* args) {
  // On 32-bit x86 a va_list is a pointer to the argument words on the stack, which is
  // exactly how the script's argument area lies.
  va_list list;
  __builtin_memcpy(&list, &args, sizeof list);
  const int n = _vsnprintf(dst, size - 1, format, list);
  if (n < 0 || static_cast<size_t>(n) >= size - 1) {
    dst[size - 1] = 0;
    return __builtin_strlen(dst);
  }
  dst[n] = 0;
  return static_cast<size_t>(n);
}
