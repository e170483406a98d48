// Path splitting and joining, multibyte: a trail byte 0x5C is never taken for a separator.
// splitpath cuts its parts as the platform's splitter does (drive 2 bytes, directory,
// name and extension 255 bytes each, plus the terminator), but never inside a character,
// so a long path cannot overflow the script's buffers.
#include <cstring>

#include "host/text.h"
#include "script/builtins/builtin.h"

namespace {
constexpr size_t kDriveSize = 3;
constexpr size_t kPartSize = 256;

// Copies the count bytes at from into part (when given), cut to size - 1 at a character
// boundary.
void TakePart(char* part, size_t size, const char* from, size_t count) {
  if (!part) return;
  const size_t n = CharBoundary(from, count < size - 1 ? count : size - 1);
  std::memcpy(part, from, n);
  part[n] = 0;
}
}  // namespace

int32_t Builtin_splitpath(uint32_t* args) {
  const char* path = ArgPtr(args, 0);
  char* drive = ArgPtr(args, 1);
  char* dir = ArgPtr(args, 2);
  char* name = ArgPtr(args, 3);
  char* ext = ArgPtr(args, 4);
  if (!path) return 0;  // no part is touched
  size_t drive_length = 0;
  if (path[0] != 0 && path[1] == ':') drive_length = 2;
  TakePart(drive, kDriveSize, path, drive_length);
  path += drive_length;

  // The directory runs through the last separator; the extension starts at the last dot
  // after it.
  const char* rest = path;
  const char* dot = nullptr;
  const char* s = path;
  for (size_t n; (n = CharLength(s)) != 0; s += n) {
    if (n != 1) continue;
    if (*s == '\\' || *s == '/') {
      rest = s + 1;
      dot = nullptr;
    } else if (*s == '.') {
      dot = s;
    }
  }
  TakePart(dir, kPartSize, path, static_cast<size_t>(rest - path));
  const char* end = s;
  if (!dot) dot = end;
  TakePart(name, kPartSize, rest, static_cast<size_t>(dot - rest));
  TakePart(ext, kPartSize, dot, static_cast<size_t>(end - dot));
  return 1;
}

// Joins the parts into path (unbounded, as the C function): the drive's first character
// and a colon, the directory with a separator after it unless its last character is one,
// the name, and the extension with a dot before it unless it has one. A null path, or a
// null path to split, gives 0 and touches nothing.
int32_t Builtin_makepath(uint32_t* args) {
  char* out = ArgPtr(args, 0);
  const char* drive = ArgPtr(args, 1);
  const char* dir = ArgPtr(args, 2);
  const char* name = ArgPtr(args, 3);
  const char* ext = ArgPtr(args, 4);
  if (!out) return 0;
  if (drive && *drive) {
    *out++ = *drive;
    *out++ = ':';
  }
  if (dir && *dir) {
    const size_t n = std::strlen(dir);
    std::memcpy(out, dir, n);
    out += n;
    if (!EndsWithSeparator(dir)) *out++ = '\\';
  }
  if (name) {
    const size_t n = std::strlen(name);
    std::memcpy(out, name, n);
    out += n;
  }
  if (ext && *ext && *ext != '.') *out++ = '.';
  if (ext) {
    const size_t n = std::strlen(ext);
    std::memcpy(out, ext, n);
    out += n;
  }
  *out = 0;
  return 1;
}
