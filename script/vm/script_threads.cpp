// The 32 script thread slots: each thread runs the program on top of its program stack in
// slices, sleeps between them, and acts on the state in which a slice leaves it.
#include "script/vm/script_host.h"

#include <objbase.h>

#include <cstring>

#include "host/frame_window.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/vm/interpreter.h"
#include "script/vm/opcodes.h"
#include "script/vm/program.h"

ThreadSlot g_scriptThreads[kScriptThreadSlots];
volatile LONG g_scriptThreadCount;
void (*g_traceThreadHandle)(HANDLE thread, bool opened);

namespace {
SlotStartedHook g_slotStartedHooks[kMaxSlotStartedHooks];
int g_slotStartedHookCount;

void NoLock() {}
void (*g_releaseCallerLock)() = NoLock;
void (*g_retakeCallerLock)() = NoLock;

ThreadSlot* UsableSlot(int slot) {
  if (g_stopScripts || slot < 0 || slot >= kScriptThreadSlots) return nullptr;
  ThreadSlot* s = &g_scriptThreads[slot];
  return s->thread ? s : nullptr;
}

// Takes the handle out of the slot when it is still the given one; true when taken, and
// the caller then closes it.
bool TakeHandle(ThreadSlot* s, HANDLE thread) {
  return thread && InterlockedCompareExchangePointer(&s->thread, nullptr, thread) == thread;
}

void CloseThreadHandle(HANDLE thread) {
  if (g_traceThreadHandle) g_traceThreadHandle(thread, false);
  CloseHandle(thread);
}

// Resumes an operating-system thread until it is no longer suspended.
void ResumeFully(HANDLE thread) {
  while (ResumeThread(thread) > 1) {
  }
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

DWORD WINAPI ScriptThreadProc(void* parameter) {
  auto* s = static_cast<ThreadSlot*>(parameter);
  if (!s || !s->programs[s->level]) return 0;
  InterlockedIncrement(&g_scriptThreadCount);
  CoInitialize(nullptr);
  Sleep(0);
  while (!g_stopScripts && s->run) {
    ScriptContext* context = s->programs[s->level];
    if (context->state == SCRIPT_STATE_RUNNING) {
      if (s->wakeTick && static_cast<int32_t>(s->wakeTick - GetTickCount()) > 0) {
        Sleep(1);
        continue;
      }
      s->wakeTick = 0;
      if (s->suspendCount <= 0) ExecProgram(context);
      Sleep(g_gameActive ? 0 : 1);
    } else if (context->state == SCRIPT_STATE_ENDED) {
      if (s->level == 0) break;
      // The called program ended: its caller resumes with its result.
      const uint32_t result = context->r[0];
      DeleteContext(context);
      s->programs[s->level] = nullptr;
      s->level = s->level - 1;
      s->programs[s->level]->r[0] = result;
    } else {  // SCRIPT_STATE_EXIT: the script asked to close the game.
      g_confirmation = 0;
      g_stopScripts = 1;
      PostMessageA(g_frameWindow, WM_CLOSE, 0, 0);
      break;
    }
  }
  Sleep(5);
  for (LONG level = s->level; level >= 0; --level) {
    DeleteContext(s->programs[level]);
    s->programs[level] = nullptr;
  }
  CoUninitialize();
  InterlockedDecrement(&g_scriptThreadCount);
  return 0;
}
}  // namespace

bool AddSlotStartedHook(SlotStartedHook hook) {
  for (int i = 0; i < g_slotStartedHookCount; ++i) {
    if (g_slotStartedHooks[i] == hook) return true;
  }
  if (g_slotStartedHookCount == kMaxSlotStartedHooks) return false;
  g_slotStartedHooks[g_slotStartedHookCount++] = hook;
  return true;
}

void RunSlotStartedHooks(int slot) {
  for (int i = 0; i < g_slotStartedHookCount; ++i) g_slotStartedHooks[i](slot);
}

bool SetCallerLock(void (*release)(), void (*retake)()) {
  g_releaseCallerLock = release ? release : NoLock;
  g_retakeCallerLock = retake ? retake : NoLock;
  return true;
}

void ClearScriptThreads() {
  std::memset(g_scriptThreads, 0, sizeof g_scriptThreads);
  g_stopScripts = 0;
}

int CreateScriptThread(ScriptContext* context, int suspended) {
  if (g_stopScripts || !context) return -1;
  // Reap the slots whose threads have ended, except those that an ender owns.
  for (ThreadSlot& s : g_scriptThreads) {
    HANDLE thread = s.thread;
    if (!s.ending && thread && WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 && TakeHandle(&s, thread))
      CloseThreadHandle(thread);
  }
  for (int slot = 0; slot < kScriptThreadSlots; ++slot) {
    ThreadSlot& s = g_scriptThreads[slot];
    if (s.thread || s.ending) continue;
    context->slot = static_cast<uint32_t>(slot);
    std::memset(s.programs, 0, sizeof s.programs);
    s.programs[0] = context;
    s.level = 0;
    s.run = 1;
    s.suspendCount = 0;
    // A new thread starts afresh: nothing of the slot's previous thread holds it back.
    s.wakeTick = 0;
    RunSlotStartedHooks(slot);
    // The thread waits until its handle is in the slot: a thread it starts at once must not
    // find its own slot free.
    HANDLE thread = CreateThread(nullptr, 0, ScriptThreadProc, &s, CREATE_SUSPENDED, nullptr);
    if (!thread) {
      s.programs[0] = nullptr;
      return -1;
    }
    if (g_traceThreadHandle) g_traceThreadHandle(thread, true);
    s.thread = thread;
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    if (!suspended) ResumeThread(thread);
    return slot;
  }
  return -1;
}

int BeginScriptThread(ScriptContext* caller, uint32_t function, uint32_t argument, int suspended,
                      int32_t stack_size) {
  if (g_stopScripts || !function) return -1;
  ScriptContext* context = CloneContext(caller, stack_size);
  if (!context) return -1;
  context->r[7] -= 8;
  context->pc = function;
  const uint32_t frame[2] = {kEndOfProgramAddress, argument};  // ends the thread at its ret
  std::memcpy(ScriptPointer(context->r[7]), frame, sizeof frame);
  const int slot = CreateScriptThread(context, 1);
  if (slot < 0) {
    DeleteContext(context);
    return -1;
  }
  g_scriptThreads[slot].suspendCount = suspended ? 1 : 0;
  ResumeFully(g_scriptThreads[slot].thread);
  return slot;
}

int EndScriptThread(int slot) {
  ThreadSlot* s = UsableSlot(slot);
  if (!s) return 0;
  s->run = 0;
  // The calling thread's own slot: its loop leaves at its next run-flag test, after this
  // builtin's slice.
  ScriptContext* caller = g_currentContext;
  const int caller_slot = caller ? static_cast<int>(caller->slot) : -1;
  if (slot == caller_slot) return 1;
  // While its thread is being ended the slot belongs to its ender, which waits on the
  // handle it takes here and closes only that one: a thread started meanwhile cannot take
  // the slot, nor can the reaper close the handle under the ender's wait. A second ender
  // of the same slot waits for the first one instead.
  const bool owner = !s->ending;
  HANDLE thread = s->thread;
  if (owner) {
    s->ending = 1;
    ResumeFully(thread);
  }
  // The ending thread may be waiting for the lock that the caller holds: release it for the
  // whole wait. The wait also ends when the caller itself is being ended or every thread is
  // stopping, so that two threads ending each other do not wait for ever.
  ThreadSlot* own = caller_slot >= 0 ? &g_scriptThreads[caller_slot] : nullptr;
  g_releaseCallerLock();
  bool ended = false;
  for (;;) {
    if (owner ? WaitForSingleObject(thread, 1) == WAIT_OBJECT_0 : !s->ending) {
      ended = true;
      break;
    }
    if (g_stopScripts || (own && !own->run)) break;
    if (!owner) Sleep(1);
    PumpMessages();
  }
  g_retakeCallerLock();
  g_currentContext = caller;  // other builtins ran meanwhile
  if (owner) {
    // A thread that has not ended yet keeps its handle in the slot for the reaper, and
    // while everything stops, StopScriptThreads takes them all.
    if (ended && TakeHandle(s, thread)) CloseThreadHandle(thread);
    s->ending = 0;
  }
  return 1;
}

int SuspendScriptThread(int slot) {
  ThreadSlot* s = UsableSlot(slot);
  return s ? InterlockedIncrement(&s->suspendCount) : -1;
}

int ResumeScriptThread(int slot) {
  ThreadSlot* s = UsableSlot(slot);
  if (!s) return -1;
  for (;;) {
    const LONG count = s->suspendCount;
    if (count <= 0) return 0;
    if (InterlockedCompareExchange(&s->suspendCount, count - 1, count) == count) return count - 1;
  }
}

int SleepScriptThread(int slot, uint32_t ms) {
  ThreadSlot* s = UsableSlot(slot);
  if (!s) return 0;
  s->wakeTick = GetTickCount() + ms;
  return 1;
}

int JumpProgram(int slot, ScriptContext* context) {
  ThreadSlot* s = UsableSlot(slot);
  if (!s || !context) return 0;
  context->slot = static_cast<uint32_t>(slot);
  DeleteContext(s->programs[s->level]);
  s->programs[s->level] = context;
  return 1;
}

int CallProgram(int slot, ScriptContext* context) {
  ThreadSlot* s = UsableSlot(slot);
  if (!s || !context || s->level + 1 >= kProgramLevels) return 0;
  context->slot = static_cast<uint32_t>(slot);
  s->programs[s->level + 1] = context;
  s->level = s->level + 1;
  return 1;
}

void StopScriptThreads() {
  g_stopScripts = 1;
  Sleep(500);
  HANDLE handles[kScriptThreadSlots];
  int count = 0;
  for (ThreadSlot& s : g_scriptThreads) {
    HANDLE thread = InterlockedExchangePointer(&s.thread, nullptr);
    if (!thread) continue;
    ResumeFully(thread);
    handles[count++] = thread;
  }
  // A thread may be waiting in a request to the frame window: keep answering messages.
  for (bool all_ended = count == 0; !all_ended;) {
    PumpMessages();
    all_ended = WaitForMultipleObjects(count, handles, TRUE, 1) != WAIT_TIMEOUT;
  }
  for (int i = 0; i < count; ++i) CloseThreadHandle(handles[i]);
  std::memset(g_scriptThreads, 0, sizeof g_scriptThreads);
  g_stopScripts = 0;
}
