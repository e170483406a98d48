#include "host/crt_format.h"

#include <cstdarg>

// msvcrt's own formatter, declared by its export names so that no header can redirect them.
extern "C" int __cdecl _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
extern "C" int __cdecl _vscprintf(const char* format, va_list args);

size_t FormatScriptText(char* dst, size_t size, const char* format, const uint32_t* args) {
  // On 32-bit x86 a va_list is a pointer to the argument words on the stack, which is
  // exactly how the script's argument area lies.
  va_list list;
  __builtin_memcpy(&list, &args, sizeof list);
  // The length first: the formatter reports truncation and failure alike, and the buffer
  // of sprintf is unbounded, so a failure must not be taken for a cut at size - 1.
  const int needed = _vscprintf(format, list);
  if (needed < 0) {
    dst[0] = 0;
    return 0;
  }
  const size_t length = static_cast<size_t>(needed) < size ? static_cast<size_t>(needed) : size - 1;
  _vsnprintf(dst, length, format, list);
  dst[length] = 0;
  return length;
}
