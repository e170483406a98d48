// The script thread slots as every module that keeps state per script thread sees them:
// their count, the calling thread's slot, the one form of per-thread state, and the hook
// that sets a slot's state back when a thread starts in it. Includes nothing of the
// runtime, so that any module may include it.
#pragma once

// Script threads run in 32 slots, numbered 0 to 31: the numbers that thd_begin returns and
// the other thread builtins take.
inline constexpr int kScriptThreadSlots = 32;

// The slot of the script thread whose builtin runs (the dispatcher's current context);
// 0 when no builtin runs.
int CurrentScriptSlot();

// State kept per script thread: one entry per slot, indexed by the slot number; Current()
// is the entry of the thread whose builtin runs. Its owner sets a slot's entry back with a
// slot-started hook, registered where the state is defined:
//
//   SlotState<uint8_t> g_threadFont;
//   namespace {
//   void ClearThreadFont(int slot) { g_threadFont[slot] = 0; }
//   const bool kClearsThreadFont = AddSlotStartedHook(ClearThreadFont);
//   }
//   ... g_threadFont.Current() = font;
template <typename T>
struct SlotState {
  T entries[kScriptThreadSlots];
  T& operator[](int slot) { return entries[slot]; }
  const T& operator[](int slot) const { return entries[slot]; }
  T& Current() { return entries[CurrentScriptSlot()]; }
};

// Called with the slot number whenever a script thread is put into a slot, before it
// executes anything: for thd_begin under the builtin lock, for the main script on the GUI
// thread before any script thread runs.
using SlotStartedHook = void (*)(int slot);
inline constexpr int kMaxSlotStartedHooks = 16;
// Registers a hook (one registered already counts once). Returns true, so that a module can
// register from the initialiser of a constant; registration at static initialisation is
// safe, the hook table being plain zero-initialised data.
bool AddSlotStartedHook(SlotStartedHook hook);
// Runs every registered hook for the slot, in the order of registration.
void RunSlotStartedHooks(int slot);
