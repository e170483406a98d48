/*
 * Searches, cuts, copies and formats Shift_JIS text without splitting a character. The searches
 * and CharBoundary walk forward from the start by CharLength, because a trail byte cannot be
 * recognised from the end. CopyText relies on CharBoundary for its cut, and AppendText on
 * CopyText.
 */
#include "host/text.h"

#include <cstdio>
#include <cstring>

const char* FindLastChar(const char* s, char ch) {
  const char* found = nullptr;
  for (size_t n; (n = CharLength(s)) != 0; s += n)
    if (n == 1 && *s == ch) found = s;
  return found;
}

char* FindLastChar(char* s, char ch) {
  return const_cast<char*>(FindLastChar(const_cast<const char*>(s), ch));
}

const char* FindLastSeparator(const char* path) {
  const char* found = nullptr;
  for (size_t n; (n = CharLength(path)) != 0; path += n)
    if (n == 1 && (*path == '\\' || *path == '/')) found = path;
  return found;
}

char* FindLastSeparator(char* path) {
  return const_cast<char*>(FindLastSeparator(const_cast<const char*>(path)));
}

bool EndsWithSeparator(const char* s) {
  const char* last = nullptr;
  for (size_t n; (n = CharLength(s)) != 0; s += n) last = s;
  return last && CharLength(last) == 1 && (*last == '\\' || *last == '/');
}

// With 'A', 0x83, 0x5C and max_len 2 the result is 1, as the pair would end at 3.
size_t CharBoundary(const char* s, size_t max_len) {
  size_t i = 0;
  while (i < max_len) {
    const size_t n = CharLength(s + i);
    if (n == 0 || i + n > max_len) break;
    i += n;
  }
  return i;
}

size_t CopyText(char* dst, size_t size, const char* src) {
  const size_t n = CharBoundary(src, size - 1);
  // memmove allows src to overlap dst.
  std::memmove(dst, src, n);
  dst[n] = 0;
  return n;
}

size_t AppendText(char* dst, size_t size, const char* src) {
  const size_t used = std::strlen(dst);
  // A full buffer is left unchanged.
  if (used + 1 >= size) return used;
  return used + CopyText(dst + used, size - used, src);
}

size_t FormatText(char* dst, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = FormatTextV(dst, size, format, args);
  va_end(args);
  return n;
}

size_t FormatTextV(char* dst, size_t size, const char* format, va_list args) {
  const int written = std::vsnprintf(dst, size, format, args);
  // A formatting error yields an empty string.
  if (written < 0) {
    dst[0] = 0;
    return 0;
  }
  if (static_cast<size_t>(written) < size) return static_cast<size_t>(written);
  // Cut: the formatter filled size - 1 bytes; drop a lead byte whose trail byte was cut.
  size_t n = 0;
  while (n < size - 1) {
    // CharLength would count a lead byte before the terminator as 1 and keep it. Taking 2 drops
    // it: with size 4 and 'A', 'B', 0x83 in dst, the length becomes 2.
    const size_t step = IsLeadByte(static_cast<unsigned char>(dst[n])) ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  dst[n] = 0;
  return n;
}
