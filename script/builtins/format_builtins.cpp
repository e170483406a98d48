// sprintf: script text formatted with the C runtime's own formatter.
#include "host/crt_format.h"
#include "script/builtins/builtin.h"

// The values are the script's argument words after the format, as they lie on its stack,
// as many as the caller pushed. The buffer is the script's and unbounded, as with the C
// function.
int32_t Builtin_sprintf(uint32_t* args) {
  char* buffer = ArgPtr(args, 0);
  const char* format = ArgPtr(args, 1);
  const int32_t values = CallerArgumentWords(args) - 2;
  if (!buffer || !format || values < 0) return 0;
  return static_cast<int32_t>(
      FormatScriptText(buffer, 0x7FFFFFFF, format, args + 2, static_cast<size_t>(values)));
}
