// Calls a builtin handler directly, as the dispatcher does: the arguments become 32-bit
// words at rising addresses (addresses are plain process addresses in the 32-bit build).
// builtin.h declares every handler.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "script/builtins/builtin.h"

template <typename T>
uint32_t ArgumentWord(T value) {
  if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } else {
    return static_cast<uint32_t>(value);
  }
}

template <typename... A>
int32_t Call(BuiltinHandler handler, A... arguments) {
  uint32_t words[sizeof...(A) + 1] = {ArgumentWord(arguments)...};
  return handler(words);
}

// A result word taken as an address.
template <typename T = char>
T* AsPointer(int32_t word) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(word)));
}

inline float AsFloat(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}
