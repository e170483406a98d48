// The interpreter against the plain reference interpreter, over programs built from the
// input (tests/script/vm/interpreter_differential.h), with the texts of runtime errors
// compared too.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/script/vm/interpreter_differential.h"

int ShowErrorMessage(uint32_t level, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  vmtest::RecordInterpreterMessage((std::to_string(level) + " " + text).c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string difference = vmtest::CompareInterpreters(data, size);
  if (!difference.empty()) {
    std::fprintf(stderr, "%s\n", difference.c_str());
    __builtin_trap();
  }
  return 0;
}
