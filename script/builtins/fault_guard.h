// The last line of defence of a builtin on a script thread: a fault that still happens
// inside a handler (a bad address from a script, an access violation in the C runtime)
// abandons that handler instead of ending the process, so that the dispatcher can stop
// the scripts with an error box and the game can still close and save.
#pragma once

#include <cstdint>

#include "script/builtins/builtin.h"

// Runs handler(args) and returns its result. When a fault ends the handler, the handler's
// frames are abandoned (whatever they held stays held), 0 is returned and *faulted is set.
// A fault is left to any exception handler that the handler's own callees set up (the
// platform's probes of addresses, a plug-in's handler).
int32_t CallHandlerGuarded(BuiltinHandler handler, uint32_t* args, bool* faulted);
