// Prepares arbitrary formats for the formatter: nothing may be read or written outside the
// copies, and the prepared format holds no conversion that stores a count.
#include <cstdint>
#include <cstring>
#include <string>

#include "host/format_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string format(reinterpret_cast<const char*>(data), size);
  const uint32_t words[3] = {1, 2, 3};
  GuardedFormat guarded;
  const size_t count = size > 0 ? data[0] % 4 : 0;  // up to all three words
  if (!PrepareGuardedFormat(format.c_str(), words, count, &guarded)) return 0;
  for (const char* p = guarded.format; *p; ++p) {
    if (*p != '%') continue;
    const char* q = p + 1;
    while (*q && std::strchr("0123456789-+ #'.*$hlLIwzjtqFN", *q)) ++q;
    if (*q == 'n') __builtin_trap();
    if (*q == '%') p = q;
  }
  const size_t limit = std::strlen(format.c_str()) + 1;
  for (size_t i = 0; i < limit; ++i) (void)*(volatile const uint32_t*)&guarded.words[i];
  FreeGuardedFormat(&guarded);
  return 0;
}
