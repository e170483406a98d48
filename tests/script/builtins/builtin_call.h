// Calls a builtin handler directly, as the dispatcher does: the arguments become 32-bit
// words at rising addresses (addresses are plain process addresses in the 32-bit build).
// builtin.h declares every handler.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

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

// A script's call of a builtin as the interpreter leaves it: the return address into the
// caller's code, then the argument words; the caller's code goes on with the clean-up
// instruction that removes them (by default all of them), which builtins with a variable
// count read.
class ScriptCall {
 public:
  static constexpr int32_t kAllWords = INT32_MIN;
  explicit ScriptCall(std::vector<uint32_t> args, int32_t clean_up_bytes = kAllWords,
                      uint16_t opcode = 0x773B) {
    if (clean_up_bytes == kAllWords) clean_up_bytes = static_cast<int32_t>(4 * args.size());
    std::memcpy(code_, &opcode, 2);
    std::memcpy(code_ + 2, &clean_up_bytes, 4);
    stack_.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code_)));
    stack_.insert(stack_.end(), args.begin(), args.end());
    stack_.push_back(0xCAFEF00D);  // the caller's own words above the arguments
  }
  uint32_t* args() { return stack_.data() + 1; }
  int32_t Run(BuiltinHandler handler) { return handler(args()); }

 private:
  uint8_t code_[6];
  std::vector<uint32_t> stack_;
};
