// A plain interpreter of the script machine, written straight from the instruction table:
// one instruction at a time through a switch, every register and flag read from and
// written to the context at once. It is the reference that the differential tests and
// the interpreter's fuzz target hold ExecProgram to: the same slices, the same contexts,
// the same memory and the same runtime errors.
#pragma once

#include "script/vm/context.h"

// One slice of the context, with the stop flag, the trap handler and the runtime errors of
// the real interpreter. Returns 1.
int ReferenceExecProgram(ScriptContext* context);
