// The handlers of the builtins whose subsystems are not built yet: each returns its
// family's failure result (the FAILS_ rows of builtin_list.h).
#include "script/builtins/builtin.h"

#define BUILTIN_PLACEHOLDER(number, name, count, yield, handler, prototype) \
  BUILTIN_PLACEHOLDER_##handler(name)
#define BUILTIN_PLACEHOLDER_REAL(name)
#define BUILTIN_PLACEHOLDER_FAILS_0(name) \
  int32_t Builtin_##name(uint32_t*) { return 0; }
#define BUILTIN_PLACEHOLDER_FAILS_M1(name) \
  int32_t Builtin_##name(uint32_t*) { return -1; }
BUILTIN_LIST(BUILTIN_PLACEHOLDER)
