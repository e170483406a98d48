// Builtins called with null or missing arguments: each gives its failure result and
// touches nothing. These rows are the builtins without a Windows dependency; the Windows
// test program runs them, with the rest, through the real dispatcher, and the native test
// program runs them under the sanitizers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "script/builtins/builtin.h"

struct BadArgumentCase {
  const char* name;
  BuiltinHandler handler;
  std::vector<uint32_t> args;
  int32_t expected;
};

// Buffers that the bad calls must leave as they are.
struct BadArgumentBuffers {
  char text[8] = "text";
  char target[64];
  BadArgumentBuffers() { std::memset(target, '#', sizeof target); }
  bool TargetUntouched() const {
    for (char c : target)
      if (c != '#') return false;
    return true;
  }
};

inline uint32_t CaseWord(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

inline std::vector<BadArgumentCase> PortableBadArgumentCases(BadArgumentBuffers& b) {
  const uint32_t t = CaseWord(b.text), d = CaseWord(b.target);
#define ROW(name, ...) BadArgumentCase{#name, Builtin_##name, __VA_ARGS__}
  return {
      ROW(strlen, {0}, 0),
      ROW(strclen, {0}, 0),
      ROW(strcmp, {0, t}, -1),
      ROW(strcmp, {t, 0}, 1),
      ROW(strcmp, {0, 0}, 0),
      ROW(strcmpi, {0, t}, -1),
      ROW(strcpy, {0, t}, 0),
      ROW(strcpy, {d, 0}, 0),
      ROW(strncpy, {0, t, 4}, 0),
      ROW(strncpy, {d, 0, 4}, 0),
      ROW(strcat, {0, t}, 0),
      ROW(strcat, {d, 0}, 0),
      ROW(strlwr, {0}, 0),
      ROW(strupr, {0}, 0),
      ROW(strchr, {0, 't'}, 0),
      ROW(strtok, {t, 0}, 0),
      ROW(strcspn, {0, t}, 0),
      ROW(strspn, {t, 0}, 0),
      ROW(strstr, {0, t}, 0),
      ROW(strstr, {t, 0}, 0),
      ROW(strpbrk, {0, t}, 0),
      ROW(strpbrk, {t, 0}, 0),
      ROW(strdup, {0}, 0),
      ROW(strndup, {0, 4}, 0),
      ROW(strtol, {0, d, 10}, 0),
      ROW(strtoul, {0, d, 10}, 0),
      ROW(strtof, {0, d}, 0),
      ROW(memcpy, {0, t, 4}, 0),
      ROW(memcpy, {d, 0, 4}, 0),
      ROW(memcpy, {0, 0, 0}, 1),
      ROW(memmove, {0, t, 4}, 0),
      ROW(memmove, {d, 0, 4}, 0),
      ROW(memset, {0, 'x', 4}, 0),
      ROW(memcmp, {0, t, 4}, -1),
      ROW(memcmp, {t, 0, 4}, 1),
      ROW(memswap, {0, d, 4}, 0),
      ROW(memswap, {d, 0, 4}, 0),
      ROW(splitpath, {0, d, d, d, d}, 0),
      ROW(makepath, {0, t, t, t, t}, 0),
      ROW(hash32, {0}, 0),
      ROW(crc16, {0, 4}, 0),
      ROW(crc32, {0, 4}, 0),
      ROW(rc_copy, {d, 0}, 0),
      ROW(rc_intersect, {d, 0, t}, 0),
  };
#undef ROW
}
