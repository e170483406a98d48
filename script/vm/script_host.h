// The script host: compiling scripts into runnable contexts, the script runtime's start
// and stop, and the 32 script thread slots with their scheduling loop.
#pragma once

#include <windows.h>

#include <cstdint>

#include "script/vm/context.h"
#include "script/vm/thread_slots.h"

constexpr int kProgramLevels = 32;

// One script thread. A slot is free while it has no thread handle. Whoever takes the handle
// out of the slot (the reaper of ended threads, the ender of the thread, the stop of all)
// closes it, and no one else.
struct ThreadSlot {
  HANDLE volatile thread;
  volatile LONG run;           // 1 while the thread may run; thd_end clears it
  volatile LONG suspendCount;  // the thread executes nothing while above 0
  volatile DWORD wakeTick;     // GetTickCount value until which it executes nothing; 0 = none
  ScriptContext* programs[kProgramLevels];  // the program stack; level 0 started the thread
  volatile LONG level;         // index of the running program
  // 1 while thd_end waits for this slot's thread: the slot belongs to that ender, and
  // neither the reaper nor a new thread takes it. Changed under the caller's lock.
  volatile LONG ending;
};

extern ThreadSlot g_scriptThreads[kScriptThreadSlots];
// The number of thread loops running.
extern volatile LONG g_scriptThreadCount;
// For tests: when set, told of every thread handle that the table opens and closes.
extern void (*g_traceThreadHandle)(HANDLE thread, bool opened);

// Compiles a ".c" file into a new running context; null when the name is not a ".c" file,
// the path is too long, the compile fails or there is no memory.
ScriptContext* LoadScript(const char* path, int32_t program_size, int32_t stack_size);

int InitScript();
int UninitScript();
void ClearScriptThreads();

int CreateScriptThread(ScriptContext* context, int suspended);
int BeginScriptThread(ScriptContext* caller, uint32_t function, uint32_t argument, int suspended,
                      int32_t stack_size);
int EndScriptThread(int slot);
// The lock that the callers of the thread functions hold (the builtins run under one):
// EndScriptThread lets it go while it waits for the ending thread, which may be waiting
// for it, and takes it again afterwards. The builtins register it; until then the wait
// releases nothing. Returns true.
bool SetCallerLock(void (*release)(), void (*retake)());
int SuspendScriptThread(int slot);
int ResumeScriptThread(int slot);
int SleepScriptThread(int slot, uint32_t ms);
int JumpProgram(int slot, ScriptContext* context);
int CallProgram(int slot, ScriptContext* context);
void StopScriptThreads();
