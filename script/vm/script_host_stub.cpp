// Scripts cannot be compiled until the compiler is built.
#include "script/vm/script_host.h"

ScriptContext* LoadScript(const char*, int32_t, int32_t) { return nullptr; }
