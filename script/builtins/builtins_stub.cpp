// Placeholder until the dispatcher lands: every builtin runs on thread slot 0.
#include "script/builtins/builtin.h"

int CurrentScriptSlot() { return 0; }
