// The builtins that control programs and threads: jump, call, exit, setjmp, longjmp and the
// thread builtins. Each runs under the builtin lock on the calling script thread, whose
// context is g_currentContext.
#include <cstring>

#include "host/settings.h"
#include "script/builtins/builtin.h"
#include "script/vm/interpreter.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"

namespace {
int CallerSlot() { return static_cast<int>(g_currentContext->slot); }
}  // namespace

int32_t Builtin_jump(uint32_t* args) {
  // The path lies in the calling program, which the jump frees: compile it first.
  ScriptContext* context = LoadScript(ArgPtr(args, 0), g_programSize, g_stackSize);
  if (!context) return 0;
  if (!JumpProgram(CallerSlot(), context)) {
    DeleteContext(context);
    return 0;
  }
  g_currentContext = context;  // the new program receives the result
  return 1;
}

int32_t Builtin_call(uint32_t* args) {
  ScriptContext* context = LoadScript(ArgPtr(args, 0), g_programSize, g_stackSize);
  if (!context) return 0;
  if (!CallProgram(CallerSlot(), context)) {
    DeleteContext(context);
    return 0;
  }
  // The caller's r0 receives the called program's result when it ends.
  return 1;
}

int32_t Builtin_exit(uint32_t*) {
  g_currentContext->state = SCRIPT_STATE_EXIT;
  return 0;
}

// A null jump buffer saves nothing (setjmp) and jumps nowhere (longjmp): both give 0.
int32_t Builtin_setjmp(uint32_t* args) {
  if (!ArgPtr(args, 0)) return 0;
  const ScriptContext* caller = g_currentContext;
  ScriptContext buffer = *caller;
  // Resume at the caller's instruction after its call of the setjmp stub, with the stack
  // as it is after the stub returns; r0 keeps the program level.
  std::memcpy(&buffer.pc, ScriptPointer(caller->r[7]), sizeof buffer.pc);
  buffer.r[0] = static_cast<uint32_t>(g_scriptThreads[CallerSlot()].level);
  buffer.r[7] = caller->r[7] + 4;
  std::memcpy(ArgPtr(args, 0), &buffer, sizeof buffer);
  return 0;
}

int32_t Builtin_longjmp(uint32_t* args) {
  // Both arguments lie on a stack that the return may free: read them first.
  if (!ArgPtr(args, 0)) return 0;
  ScriptContext buffer;
  std::memcpy(&buffer, ArgPtr(args, 0), sizeof buffer);
  const int32_t value = ArgInt(args, 1);
  const int slot = CallerSlot();
  ThreadSlot& s = g_scriptThreads[slot];
  const int32_t level = static_cast<int32_t>(buffer.r[0]);
  if (buffer.slot != static_cast<uint32_t>(slot) || level < 0 || level > s.level) return 0;
  ScriptContext* target = s.programs[level];
  if (!target || target->imageBase != buffer.imageBase || target->stackBase != buffer.stackBase ||
      static_cast<int32_t>(target->r[7]) > static_cast<int32_t>(buffer.r[7]))
    return 0;
  while (s.level > level) {
    DeleteContext(s.programs[s.level]);
    s.programs[s.level] = nullptr;
    s.level = s.level - 1;
  }
  std::memcpy(target, &buffer, sizeof buffer);
  g_currentContext = target;
  return value ? value : 1;
}

int32_t Builtin_thd_begin(uint32_t* args) {
  int32_t stack_size = ArgInt(args, 3);
  if (stack_size > 0 && stack_size < 1024) stack_size = 1024;
  return BeginScriptThread(g_currentContext, ArgWord(args, 0), ArgWord(args, 1),
                           ArgInt(args, 2) != 0, stack_size);
}

int32_t Builtin_thd_end(uint32_t* args) { return EndScriptThread(ArgInt(args, 0)); }
int32_t Builtin_thd_suspend(uint32_t* args) { return SuspendScriptThread(ArgInt(args, 0)); }
int32_t Builtin_thd_resume(uint32_t* args) { return ResumeScriptThread(ArgInt(args, 0)); }

int32_t Builtin_sleep(uint32_t* args) {
  return SleepScriptThread(CallerSlot(), ArgWord(args, 0));
}
