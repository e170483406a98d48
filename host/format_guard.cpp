#include "host/format_guard.h"

#include <cstdlib>
#include <cstring>

namespace {
// Everything the formatter may accept between the '%' and the conversion letter: flags,
// width and precision (with '*'), argument positions and every size prefix it knows. A
// conversion is found by skipping all of them, so that no spelling of %n slips through.
bool IsSpecifierPart(char c) {
  return c != 0 && ((c >= '0' && c <= '9') || std::strchr("-+ #'.*$hlLIwzjtqFN", c) != nullptr);
}

// One conversion that consumes an argument word and prints nothing.
constexpr char kSilentWord[] = "%.0s";
constexpr size_t kSilentLength = sizeof kSilentWord - 1;
}  // namespace

bool PrepareGuardedFormat(const char* format, const uint32_t* args, size_t count, GuardedFormat* out) {
  const size_t length = std::strlen(format);
  // Each character of a conversion consumes at most one word (a double takes two words
  // with its two characters "%f"), so length words are all a format can consume. A
  // refused conversion grows by 4 characters for each of its own at most ("%**n" gives
  // three silent conversions).
  const size_t words = length + 1;
  const size_t text_size = 4 * length + 1;
  uint32_t* block = static_cast<uint32_t*>(std::calloc(words * sizeof(uint32_t) + text_size, 1));
  if (!block) return false;
  if (count > 0) std::memcpy(block, args, (count < words ? count : words) * sizeof(uint32_t));
  char* text = reinterpret_cast<char*>(block + words);
  char* to = text;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      *to++ = *p++;
      continue;
    }
    const char* q = p + 1;
    while (IsSpecifierPart(*q)) ++q;
    if (*q != 'n') {
      const size_t n = static_cast<size_t>(q - p) + (*q ? 1 : 0);
      std::memcpy(to, p, n);
      to += n;
      p += n;
      continue;
    }
    for (const char* s = p + 1; s < q; ++s) {
      if (*s != '*') continue;
      std::memcpy(to, kSilentWord, kSilentLength);
      to += kSilentLength;
    }
    std::memcpy(to, kSilentWord, kSilentLength);
    to += kSilentLength;
    p = q + 1;
  }
  *to = 0;
  out->format = text;
  out->words = block;
  return true;
}

void FreeGuardedFormat(GuardedFormat* guarded) {
  std::free(const_cast<uint32_t*>(guarded->words));
  guarded->words = nullptr;
  guarded->format = nullptr;
}
