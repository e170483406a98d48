// The interpreter on three small programs in the code the compiler emits, each beside the
// same algorithm compiled natively: a counting loop with adds, xor and a branch, recursive
// fib with frames and calls, and a sieve of byte loads and stores. Slices run back to back
// here, without the thread loop's Sleep(0) between them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "script/vm/interpreter.h"
#include "script/vm/program.h"
#include "tests/script/vm/assembler.h"

namespace {

constexpr uint32_t kLoopCount = 20000000;
constexpr uint32_t kFibArgument = 27;
constexpr uint32_t kSieveSize = 2000000;

// Assembles the code into a new image with a data area of data_bytes at its end.
ScriptContext* Build(const std::string& code, uint32_t data_bytes, uint32_t* data_address) {
  const uint32_t code_bytes = 4096;
  ScriptContext* context = CreateProgram(code_bytes + data_bytes, 64 * 1024);
  vmtest::Assembler assembler;
  *data_address = context->imageBase + code_bytes;
  assembler.symbols["data"] = *data_address;
  const std::vector<uint8_t> bytes = assembler.Assemble(code, context->imageBase);
  std::memcpy(ScriptPointer(context->imageBase), bytes.data(), bytes.size());
  return context;
}

uint32_t Run(const std::string& code, uint32_t data_bytes) {
  uint32_t data;
  ScriptContext* context = Build(code, data_bytes, &data);
  while (context->state == SCRIPT_STATE_RUNNING) ExecProgram(context);
  const uint32_t result = context->r[0];
  DeleteContext(context);
  return result;
}

std::string LoopCode() {
  // acc += i; acc ^= i << 1 when i is odd; i += 1; while i < n.
  return "ENTER 0; MOV_IMM r1, 0; MOV_IMM r2, 0; MOV_IMM r3, " + std::to_string(kLoopCount) +
         "; MOV_IMM r5, 1\n"
         "top: ADD r1, r2; MOV r1, r4; AND r5, r4; CMP_IMM r4, 0; JE even\n"
         "     MOV r1, r4; SHL r5, r4; XOR r4, r2\n"
         "even: ADD_IMM r1, 1; CMP r3, r1; JL top\n"
         "MOV r2, r0; LEAVE 0";
}

uint32_t NativeLoop(uint32_t n) {
  volatile uint32_t limit = n;
  uint32_t acc = 0;
  for (uint32_t i = 0; i < limit; ++i) {
    acc += i;
    if (i & 1) acc ^= i << 1;
  }
  return acc;
}

std::string FibCode() {
  // fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2), as the code generator frames it.
  return "JMP main\n"
         "fib: ENTER 4; LOAD_32_FRAME r1, 8; CMP_IMM r1, 2; JL small\n"
         "     MOV r1, r0; SUB_IMM r0, 1; PUSH r0; CALL fib; ADD_IMM r7, 4;"
         "     STORE_32_FRAME r0, -24\n"
         "     LOAD_32_FRAME r1, 8; SUB_IMM r1, 2; PUSH r1; CALL fib; ADD_IMM r7, 4;"
         "     LOAD_32_FRAME r1, -24; ADD r1, r0; LEAVE 4; RET\n"
         "small: MOV r1, r0; LEAVE 4; RET\n"
         "main: ENTER 0; PUSH_IMM " + std::to_string(kFibArgument) +
         "; CALL fib; ADD_IMM r7, 4; LEAVE 0";
}

uint32_t NativeFib(uint32_t n) { return n < 2 ? n : NativeFib(n - 1) + NativeFib(n - 2); }

std::string SieveCode() {
  // Marks composites in a byte array and counts the primes below n.
  const std::string n = std::to_string(kSieveSize);
  return "ENTER 0; MOV_IMM r0, 0; MOV_IMM r1, 2\n"
         "outer: CMP_IMM r1, " + n + "; JGE done\n"
         "  MOV_SYM r2, data; ADD r1, r2; LOAD_U8_IND r2, r3; CMP_IMM r3, 0; JNE next\n"
         "  ADD_IMM r0, 1; MOV r1, r4; ADD r1, r4\n"
         "inner: CMP_IMM r4, " + n + "; JGE next\n"
         "  MOV_SYM r2, data; ADD r4, r2; MOV_IMM r3, 1; STORE_8_IND r3, r2; ADD r1, r4;"
         "  JMP inner\n"
         "next: ADD_IMM r1, 1; JMP outer\n"
         "done: LEAVE 0";
}

uint32_t NativeSieve(uint32_t n) {
  std::vector<uint8_t> marks(n);
  uint32_t primes = 0;
  for (uint32_t i = 2; i < n; ++i) {
    if (marks[i]) continue;
    ++primes;
    for (uint32_t j = i + i; j < n; j += i) marks[j] = 1;
  }
  return primes;
}

void Compare(const char* name, const std::string& code, uint32_t data_bytes, uint32_t units,
             uint32_t (*native)(uint32_t), uint32_t argument, const char* unit) {
  uint32_t vm_result = 0, native_result = 0;
  const double vm_seconds = bench::BestSeconds([&] { vm_result = Run(code, data_bytes); }, 3);
  const double native_seconds =
      bench::BestSeconds([&] { native_result = native(argument); }, 3);
  if (vm_result != native_result) {
    std::printf("%s: the interpreter computed %u, native code %u\n", name, vm_result,
                native_result);
  }
  bench::Report(name, units / vm_seconds / 1e6, "native C (same algorithm)",
                units / native_seconds / 1e6, unit);
}

}  // namespace

int main() {
  g_stopScripts = 0;
  Compare("interpreter: counting loop", LoopCode(), 0, kLoopCount, NativeLoop, kLoopCount,
          "M iter/s");
  // fib(27) makes 317811 * 2 - 1 calls.
  Compare("interpreter: recursive fib(27)", FibCode(), 0, 635621, NativeFib, kFibArgument,
          "M calls/s");
  Compare("interpreter: sieve to 2e6", SieveCode(), kSieveSize, kSieveSize, NativeSieve,
          kSieveSize, "M n/s");
  return 0;
}
