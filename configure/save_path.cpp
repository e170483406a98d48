/*
 * Checks and builds paths in buffers of the caller, measuring each result before the first byte is
 * written so that a failure leaves the buffer as it was.
 */
#include "configure/save_path.h"

#include <cstring>

#include "host/text.h"

bool IsSafeProduct(const char* product) {
  if (!product[0]) return false;
  for (const char* s = product; size_t n = CharLength(s); s += n) {
    if (n != 1) continue;
    if (*s == '\\' || *s == '/' || *s == ':') return false;
    if (*s == '.' && s[1] == '.') return false;
  }
  return true;
}

bool AppendPathPart(char* path, size_t size, const char* name) {
  const char* separator = EndsWithSeparator(path) ? "" : "\\";
  const size_t used = std::strlen(path), sep = std::strlen(separator), len = std::strlen(name);
  // Equality fails too, since the terminating zero needs a byte of its own.
  if (used + sep + len >= size) return false;
  std::memcpy(path + used, separator, sep);
  std::memcpy(path + used + sep, name, len + 1);
  return true;
}

bool SettingsPathOf(const char* program, char* out, size_t size) {
  const char* separator = FindLastSeparator(program);
  const char* name = separator ? separator + 1 : program;
  const char* dot = FindLastChar(name, '.');
  const size_t stem = dot ? static_cast<size_t>(dot - program) : std::strlen(program);
  static const char kExtension[] = ".cfg";
  // sizeof kExtension counts the terminating zero: "C:\g\run.exe" has a stem of 8 and needs 8 + 5
  // = 13 bytes.
  if (stem + sizeof kExtension > size) return false;
  // memmove allows out and program to be the same buffer.
  std::memmove(out, program, stem);
  std::memcpy(out + stem, kExtension, sizeof kExtension);
  return true;
}
