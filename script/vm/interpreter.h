// The interpreter: one time slice of a context at a time, the trap handler that OP_TRAP
// calls, the runtime errors and the stop flag of all script threads.
#pragma once

#include <cstdint>

#include "script/vm/context.h"

// At most this many instructions run in one slice.
inline constexpr int kSliceInstructions = 255;

// Executes one slice of the context: nothing when the stop flag is set; else up to 255
// instructions while the context is running, stopping early after any instruction that
// leaves the stop flag set and after a trap whose handler returns nonzero. Returns 1.
int ExecProgram(ScriptContext* context);

// Called by OP_TRAP with the builtin number and the executing context (whose pc is past
// the trap and whose registers are current). A nonzero result ends the slice at once, and
// the interpreter then no longer touches the context (the handler may have freed it);
// zero continues with the next instruction, reading the context's registers again.
using TrapHandler = int (*)(uint32_t number, ScriptContext* context);
// The context whose builtin runs: the trap handler sets it, under its lock, before a
// builtin runs; a builtin that makes another context continue (jump, longjmp) sets it to
// that one, which then receives the result. CurrentScriptSlot() is its slot.
extern ScriptContext* g_currentContext;
extern TrapHandler g_trapHandler;
// Called on the thread that ran a slice when the slice ends, and before the message of a
// runtime error: the trap handler's side gives back there what it kept for the rest of the
// slice. Null when nothing is to be given back.
using SliceEndHandler = void (*)();
extern SliceEndHandler g_sliceEndHandler;
// Installs the trap handler (null puts back the first one) and the slice-end handler that
// goes with it; returns 1. Until then every trap ends the slice and does nothing else.
int SetTrapHandler(TrapHandler handler, SliceEndHandler slice_end = nullptr);

// Set by any thread to stop every script thread; the interpreter tests it at the start of
// a slice and after each instruction. A plain aligned 32-bit word, so that plug-ins can
// watch it through its address.
extern volatile int32_t g_stopScripts;

enum RuntimeError {
  RUNTIME_ERROR_DIVIDE = 0,   // integer division or remainder by zero
  RUNTIME_ERROR_PROGRAM = 1,  // a call through a register holding 0
  RUNTIME_ERROR_STACK = 2,    // a stack pointer outside the stack block
  RUNTIME_ERROR_OPCODE = 3,   // an opcode byte above 91
};

// The message of each runtime error.
extern const char* const kRuntimeErrorText[4];

// Shows the error's text at level 1, ends the context (SCRIPT_STATE_EXIT) and sets the
// stop flag, which ends every script thread.
void RaiseRuntimeError(ScriptContext* context, RuntimeError code);
