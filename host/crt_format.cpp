#include "host/crt_format.h"

#include <cstdarg>

#include "host/format_guard.h"

// msvcrt's own formatter, declared by its export names so that no header can redirect them.
extern "C" int __cdecl _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
extern "C" int __cdecl _vscprintf(const char* format, va_list args);

size_t FormatScriptText(char* dst, size_t size, const char* format, const uint32_t* args,
                        size_t count) {
  GuardedFormat guarded;
  if (!format || !PrepareGuardedFormat(format, args, count, &guarded)) {
    dst[0] = 0;
    return 0;
  }
  // On 32-bit x86 a va_list is a pointer to the argument words on the stack, which is
  // exactly how the script's argument area lies.
  va_list list;
  __builtin_memcpy(&list, &guarded.words, sizeof list);
  // The length first: the formatter reports truncation and failure alike, and the buffer
  // of sprintf is unbounded, so a failure must not be taken for a cut at size - 1.
  const int needed = _vscprintf(guarded.format, list);
  size_t length = 0;
  if (needed >= 0) {
    length = static_cast<size_t>(needed) < size ? static_cast<size_t>(needed) : size - 1;
    _vsnprintf(dst, length, guarded.format, list);
  }
  dst[length] = 0;
  FreeGuardedFormat(&guarded);
  return length;
}
