// The two references of the script benchmarks that run under Wine beside game.exe; the
// driver bench/script_bench.sh runs them with game.exe and lua5.4 and prints the table.
//
//   script_bench --native RUNS
//     The four algorithms of bench/script_programs in C, each the best of RUNS runs timed
//     with QueryPerformanceCounter: one line "name milliseconds result" per program.
//   script_bench --direct FOLDER
//     FOLDER\game\main.c compiled by the runtime's compiler and run on this thread, one
//     ExecProgram slice after another with no thread loop and no Sleep between them; the
//     builtins go through the dispatcher as in the game. The script reports its time and
//     result in FOLDER\result.ini as it does under game.exe; this prints "slices N", the
//     number of slices it took (the same slices the game's thread loop runs).
//   script_bench --direct-yield FOLDER
//     The same, with the thread loop's yield: a Sleep(0) after every slice, on a thread of
//     the script threads' priority. What the thread loop would take if it cost nothing but
//     its yields, measured with them in place.
//   script_bench --sleep0 RUNS
//     What one Sleep(0) costs alone on this system, in microseconds (best of RUNS):
//     "sleep0 microseconds".
//   script_bench --calls RUNS
//     What one builtin call costs, piece by piece, in nanoseconds (best of RUNS): the
//     whole trap handler on a trivial handler and on strlen, then each piece of its path
//     alone (the lock's turn and critical section, the fault guard, the calls into the
//     system it makes), beside a plain call through a pointer. One line per piece:
//     "call name nanoseconds".
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "script/builtins/dispatcher.h"
#include "script/builtins/fault_guard.h"
#include "host/clock.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/compiler/compiler.h"
#include "script/vm/interpreter.h"
#include "script/vm/opcodes.h"
#include "script/vm/program.h"
#include "script/vm/script_host.h"

namespace {

// The game's defaults of [Script] StackSize and HeapSize.
constexpr uint32_t kStackSize = 0x40000;
constexpr uint32_t kHeapSize = 0x800000;

// Read once, so that the compiler cannot fold the work into constants.
volatile int32_t g_fibArgument = 30;
volatile int32_t g_loopCount = 100000000;
volatile int32_t g_sieveSize = 10000000;
volatile int32_t g_stringTurns = 1000000;

int32_t Fib(int32_t n) { return n < 2 ? n : Fib(n - 1) + Fib(n - 2); }

uint32_t RunFib() { return static_cast<uint32_t>(Fib(g_fibArgument)); }

uint32_t RunLoop() {
  const int32_t n = g_loopCount;
  uint32_t acc = 0;
  for (int32_t i = 0; i < n; i++) {
    acc += static_cast<uint32_t>(i);
    if (i & 1) acc ^= static_cast<uint32_t>(i) << 1;
  }
  return acc;
}

uint32_t RunSieve() {
  const int32_t n = g_sieveSize;
  char* mark = static_cast<char*>(std::malloc(n));
  std::memset(mark, 0, n);
  uint32_t count = 0;
  for (int32_t i = 2; i < n; i++) {
    if (mark[i]) continue;
    count++;
    for (int32_t j = i + i; j < n; j += i) mark[j] = 1;
  }
  std::free(mark);
  return count;
}

// The run-time library's string functions, called through pointers as the builtins call
// them: the compiler cannot inline them or work the lengths out ahead.
char* (*volatile g_strcpy)(char*, const char*) = std::strcpy;
char* (*volatile g_strcat)(char*, const char*) = std::strcat;
size_t (*volatile g_strlen)(const char*) = std::strlen;
int (*volatile g_strcmp)(const char*, const char*) = std::strcmp;
const char* const kWords[8] = {"", "a", "de", "def", "wxyz", "hello", "abcdef", "x"};

uint32_t RunStrings() {
  const int32_t n = g_stringTurns;
  char buf[64];
  uint32_t total = 0, hits = 0;
  for (int32_t k = 0; k < n; k++) {
    g_strcpy(buf, "abc");
    g_strcat(buf, kWords[k & 7]);
    total += static_cast<uint32_t>(g_strlen(buf));
    if (g_strcmp(buf, "abcdef") == 0) hits++;
  }
  return total + 1000 * hits;
}

int Native(int runs) {
  const struct {
    const char* name;
    uint32_t (*run)();
  } programs[] = {{"fib", RunFib}, {"loop", RunLoop}, {"sieve", RunSieve}, {"strings", RunStrings}};
  for (const auto& p : programs) {
    uint32_t result = 0;
    const double seconds = bench::BestSeconds([&] { result = p.run(); }, runs > 0 ? runs : 1);
    std::printf("%s %.3f %u\n", p.name, seconds * 1000, result);
    std::fflush(stdout);
  }
  return 0;
}

int SleepZero(int runs) {
  constexpr int kCalls = 200000;
  const double seconds = bench::BestSeconds(
      [] {
        for (int i = 0; i < kCalls; i++) Sleep(0);
      },
      runs > 0 ? runs : 1);
  std::printf("sleep0 %.3f\n", seconds * 1e6 / kCalls);
  return 0;
}

// ---- One builtin call, piece by piece ----------------------------------------------------

int32_t ReturnsOne(uint32_t*) { return 1; }
int32_t (*volatile g_plainHandler)(uint32_t*) = ReturnsOne;
const BuiltinEntry kTrivialTable[] = {{0, "one", ReturnsOne, 0}};

// Prints the cost of one call of f in nanoseconds, the best of RUNS runs of kCalls calls.
template <typename F>
void Piece(const char* name, int runs, F&& f) {
  constexpr int kCalls = 2000000;
  const double seconds = bench::BestSeconds(
      [&] {
        for (int i = 0; i < kCalls; i++) f();
      },
      runs > 0 ? runs : 1);
  std::printf("call %-34s %8.1f\n", name, seconds * 1e9 / kCalls);
  std::fflush(stdout);
}

int NoBuiltin(uint32_t, ScriptContext*) { return 0; }

constexpr int kSlices = 40000;

// The best time of kSlices slices of the program, run with the given trap handler; deletes
// the context.
double SlicesSeconds(ScriptContext* context, int runs, TrapHandler handler,
                     SliceEndHandler slice_end) {
  const TrapHandler saved = g_trapHandler;
  const SliceEndHandler saved_end = g_sliceEndHandler;
  SetTrapHandler(handler, slice_end);
  const double seconds = bench::BestSeconds(
      [&] {
        for (int i = 0; i < kSlices; i++) ExecProgram(context);
      },
      runs > 0 ? runs : 1);
  SetTrapHandler(saved, saved_end);
  DeleteContext(context);
  return seconds;
}

// Prints what one instruction of the given kind costs in ExecProgram, in nanoseconds: a
// slice's worth of copies of it, then a jump back, run slice after slice with the given
// trap handler. The script's stack holds a return address and one argument, the text.
void Instructions(const char* name, int runs, const std::vector<uint8_t>& instruction,
                  TrapHandler handler, SliceEndHandler slice_end, uint32_t text) {
  ScriptContext* context = CreateProgram(4096, 4096);
  uint8_t* code = ScriptPointer(context->imageBase);
  size_t at = 0;
  for (int i = 0; i < 2 * kSliceInstructions; ++i, at += instruction.size())
    std::memcpy(code + at, instruction.data(), instruction.size());
  code[at] = OP_JMP;
  std::memcpy(code + at + 1, &context->imageBase, 4);
  context->r[kStackRegister] -= 8;
  std::memcpy(ScriptPointer(context->r[kStackRegister] + 4), &text, 4);
  const double seconds = SlicesSeconds(context, runs, handler, slice_end);
  std::printf("call %-34s %8.1f\n", name, seconds * 1e9 / (double(kSlices) * kSliceInstructions));
  std::fflush(stdout);
}

// Prints what one call of a builtin's stub (trap N; ret) costs in ExecProgram, in
// nanoseconds, as the compiler writes it: the argument pushed, the call, the stub and the
// clean-up after it, five instructions, run slice after slice with the given trap handler.
void StubCalls(const char* name, int runs, uint32_t number, TrapHandler handler,
               SliceEndHandler slice_end, uint32_t text) {
  constexpr int kInstructions = 5;
  ScriptContext* context = CreateProgram(4096, 4096);
  uint8_t* code = ScriptPointer(context->imageBase);
  size_t at = 0;
  const auto word = [&](uint32_t w) {
    std::memcpy(code + at, &w, 4);
    at += 4;
  };
  const int calls = 2 * kSliceInstructions / kInstructions + 1;
  const uint32_t stub = context->imageBase + calls * 16 + 5;
  for (int i = 0; i < calls; ++i) {
    code[at++] = OP_PUSH_IMM;
    word(text);
    code[at++] = OP_CALL;
    word(stub);
    code[at++] = OP_ADD_IMM;
    code[at++] = RegisterByte(kStackRegister, kStackRegister);
    word(4);
  }
  code[at++] = OP_JMP;
  word(context->imageBase);
  code[at++] = OP_TRAP;
  code[at++] = static_cast<uint8_t>(number);
  code[at++] = static_cast<uint8_t>(number >> 8);
  code[at++] = OP_RET;
  const double seconds = SlicesSeconds(context, runs, handler, slice_end);
  std::printf("call %-34s %8.1f\n", name,
              seconds * 1e9 / (double(kSlices) * kSliceInstructions / kInstructions));
  std::fflush(stdout);
}

int Calls(int runs) {
  InitScript();
  ClearScriptThreads();
  // A script's call as the interpreter leaves it at the trap: r7 at the return address,
  // the argument above it.
  static const char kText[] = "abcdef";
  uint32_t stack[2] = {0, ScriptAddress(kText)};
  ScriptContext context{};
  context.r[kStackRegister] = ScriptAddress(stack);
  uint32_t strlen_number = 0;
  for (uint32_t n = 0; n < kBuiltinCount; ++n)
    if (std::strcmp(g_builtinTable[n].name, "strlen") == 0) strlen_number = n;
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  const DWORD slot = TlsAlloc();
  volatile LONG word = 0;
  volatile uint32_t sink = 0;
  bool faulted;

  const std::vector<uint8_t> trap_strlen = {OP_TRAP, static_cast<uint8_t>(strlen_number),
                                             static_cast<uint8_t>(strlen_number >> 8)};
  Instructions("ExecProgram: trap, CallBuiltin strlen", runs, trap_strlen, CallBuiltin,
               EndBuiltinSlice, ScriptAddress(kText));
  Instructions("ExecProgram: trap, handler returns 0", runs, trap_strlen, NoBuiltin, nullptr,
               ScriptAddress(kText));
  Instructions("ExecProgram: nop", runs, {OP_NOP}, NoBuiltin, nullptr, ScriptAddress(kText));
  StubCalls("ExecProgram: push, call, stub, add", runs, strlen_number, NoBuiltin, nullptr,
            ScriptAddress(kText));
  StubCalls("ExecProgram: that, CallBuiltin strlen", runs, strlen_number, CallBuiltin,
            EndBuiltinSlice, ScriptAddress(kText));
  // As inside a slice: the lock stays with the thread from one call to the next.
  Piece("CallBuiltin strlen", runs, [&] { CallBuiltin(strlen_number, &context); });
  EndBuiltinSlice();
  {
    // The strings program's four handlers, called directly, on its texts.
    static const char kAbc[] = "abc";
    char buffer[64] = "abcdef";
    uint32_t copy[2] = {ScriptAddress(buffer), ScriptAddress(kAbc)};
    uint32_t append[2] = {ScriptAddress(buffer), ScriptAddress(kText + 3)};
    uint32_t compare[2] = {ScriptAddress(buffer), ScriptAddress(kText)};
    Piece("handlers strcpy+strcat (abc, def)", runs, [&] {
      Builtin_strcpy(copy);
      Builtin_strcat(append);
    });
    Piece("handler strlen (abcdef)", runs, [&] { sink = sink + Builtin_strlen(compare); });
    Piece("handler strcmp (abcdef, abcdef)", runs, [&] { sink = sink + Builtin_strcmp(compare); });
  }
  Piece("DispatchBuiltin trivial", runs, [&] { DispatchBuiltin(kTrivialTable, 1, 0, &context); });
  Piece("TakeBuiltinLock+GiveBuiltinLock", runs, [] {
    TakeBuiltinLock();
    GiveBuiltinLock();
  });
  Piece("CallHandlerGuarded trivial", runs,
        [&] { sink = sink + CallHandlerGuarded(ReturnsOne, stack + 1, &faulted); });
  Piece("Enter+LeaveCriticalSection", runs, [&] {
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
  });
  Piece("InterlockedCompareExchange+Exchange", runs, [&] {
    InterlockedCompareExchange(&word, 1, 0);
    InterlockedExchange(&word, 0);
  });
  Piece("GetCurrentThreadId", runs, [&] { sink = sink + GetCurrentThreadId(); });
  Piece("TlsGetValue", runs,
        [&] { sink = sink + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(TlsGetValue(slot))); });
  Piece("TlsSetValue", runs, [&] { TlsSetValue(slot, nullptr); });
  Piece("fnstcw (the x87 control word)", runs, [&] {
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    sink = sink + control;
  });
  Piece("stmxcsr (the SSE state)", runs, [&] {
    uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    sink = sink + mxcsr;
  });
  Piece("plain call through a pointer", runs, [&] { sink = sink + g_plainHandler(stack + 1); });
  TlsFree(slot);
  DeleteCriticalSection(&section);
  UninitScript();
  return 0;
}

void PrintCompileMessages(const char* text) { std::fprintf(stderr, "%s", text); }

int Direct(const char* folder, bool yield) {
  if (!SetCurrentDirectoryA(folder)) {
    std::fprintf(stderr, "no folder %s\n", folder);
    return 1;
  }
  // As game.exe runs it: loose files, the script folder game\, no message boxes.
  g_errorLevel = 0;
  g_fileSystem = 3;
  std::strcpy(g_scriptDir, "game\\");
  g_compileMessageHook = PrintCompileMessages;
  AllocExternHeap(kHeapSize);
  InitClock();
  InitScript();
  ClearScriptThreads();
  ScriptContext* context = LoadScript("main.c", 0, kStackSize);
  if (!context) {
    std::fprintf(stderr, "%s\\game\\main.c did not compile\n", folder);
    return 1;
  }
  if (yield) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  uint64_t slices = 0;
  while (context->state == SCRIPT_STATE_RUNNING && !g_stopScripts) {
    ExecProgram(context);
    ++slices;
    if (yield) Sleep(0);
  }
  const bool exited = context->state == SCRIPT_STATE_EXIT && !g_stopScripts;
  DeleteContext(context);
  UninitScript();
  ShutdownClock();
  FreeExternHeap();
  if (!exited) {
    std::fprintf(stderr, "the script did not end by exit (a runtime error?)\n");
    return 1;
  }
  std::printf("slices %llu\n", static_cast<unsigned long long>(slices));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--native") return Native(std::atoi(argv[2]));
  if (argc == 3 && std::string(argv[1]) == "--direct") return Direct(argv[2], false);
  if (argc == 3 && std::string(argv[1]) == "--direct-yield") return Direct(argv[2], true);
  if (argc == 3 && std::string(argv[1]) == "--sleep0") return SleepZero(std::atoi(argv[2]));
  if (argc == 3 && std::string(argv[1]) == "--calls") return Calls(std::atoi(argv[2]));
  std::fprintf(stderr,
               "usage: script_bench --native RUNS | --direct FOLDER | --direct-yield FOLDER | "
               "--sleep0 RUNS | --calls RUNS\n");
  return 2;
}
