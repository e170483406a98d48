// The interpreter natively on the script programs of bench/script_programs, compiled by the
// runtime's compiler and run slice after slice by ExecProgram, as script_bench --direct
// runs them under Wine but with perf and the processor's own clock at hand:
//   script_vm_bench BUILTINS_H PROGRAM.c RUNS   the thread's processor time of the best of
//                                               RUNS runs, in ms, and the program's result
//   script_vm_bench BUILTINS_H PROGRAM.c --list the listing of the compiled code
// BUILTINS_H is the runtime's generated builtin header (build/script/builtins.h); the few
// builtins the programs call are done here, every other one ends the run.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_internal.h"
#include "script/vm/interpreter.h"
#include "tests/script/compiler/memory_compiler_host.h"
#include "tests/script/vm/listing.h"

namespace {

constexpr uint32_t kStackSize = 64 * 1024;
constexpr uint32_t kHeapSize = 1 << 20;
uint8_t g_heap[kHeapSize];

std::string g_header;   // the builtin header, read for the builtins' names
std::vector<std::string> g_builtinNames;  // by number
std::string g_report;   // what the program wrote with ini_seti
uint32_t g_counterStart;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(1);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The n-th "#trap" line of the header declares builtin n; its name stands before the '('.
void ReadBuiltinNames() {
  std::istringstream in(g_header);
  std::string line;
  bool next = false;
  while (std::getline(in, line)) {
    if (line.rfind("#trap", 0) == 0) {
      next = true;
    } else if (next) {
      const size_t paren = line.find('(');
      size_t start = paren;
      while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) ||
                           line[start - 1] == '_'))
        --start;
      g_builtinNames.push_back(line.substr(start, paren - start));
      next = false;
    }
  }
}

uint32_t Milliseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

char* Text(uint32_t address) { return reinterpret_cast<char*>(ScriptPointer(address)); }

int Builtin(uint32_t number, ScriptContext* context) {
  const uint32_t* a = reinterpret_cast<const uint32_t*>(ScriptPointer(context->r[7] + 4));
  const std::string name = number < g_builtinNames.size() ? g_builtinNames[number] : "?";
  uint32_t& r0 = context->r[0];
  if (name == "setcount") g_counterStart = Milliseconds() - a[1];
  else if (name == "getcount") r0 = Milliseconds() - g_counterStart;
  else if (name == "ini_seti") g_report += std::string(Text(a[1])) + " " + std::to_string(a[2]) + "\n";
  else if (name == "malloc") r0 = ScriptAddress(std::calloc(a[0] ? a[0] : 1, 1));
  else if (name == "free") std::free(ScriptPointer(a[0]));
  else if (name == "memset") std::memset(ScriptPointer(a[0]), static_cast<int>(a[1]), a[2]);
  else if (name == "strcpy") std::strcpy(Text(a[0]), Text(a[1]));
  else if (name == "strcat") std::strcat(Text(a[0]), Text(a[1]));
  else if (name == "strlen") r0 = static_cast<uint32_t>(std::strlen(Text(a[0])));
  else if (name == "strcmp") r0 = static_cast<uint32_t>(std::strcmp(Text(a[0]), Text(a[1])));
  else {
    if (name != "exit") std::fprintf(stderr, "builtin %s is not done here\n", name.c_str());
    context->state = SCRIPT_STATE_EXIT;
    return 1;
  }
  return 0;
}

}  // namespace

int ShowErrorMessage(uint32_t, const char* format, ...) {
  std::fprintf(stderr, "runtime error: %s\n", format);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: script_vm_bench BUILTINS_H PROGRAM.c RUNS|--list\n");
    return 2;
  }
  g_header = ReadFile(argv[1]);
  ReadBuiltinNames();
  SetMemoryFile("builtins.h", g_header);
  SetMemoryFile("main.c", ReadFile(argv[2]));
  SetMemoryExternHeap(g_heap, kHeapSize);
  const bool measured = CompileFile("main.c", nullptr, 0);
  const uint32_t size = CompiledSize();
  std::vector<uint8_t> image(size + 4);
  const bool emitted = measured && CompileFile("main.c", image.data(), size);
  std::fputs(g_memoryCompilerMessages.c_str(), stderr);
  if (!emitted) return 1;
  const uint32_t code_length = compiler::g_codeLength;
  if (std::strcmp(argv[3], "--list") == 0) {
    std::fputs(vmtest::ListCode(image.data(), code_length, ScriptAddress(image.data())).c_str(), stdout);
    return 0;
  }
  const std::vector<uint8_t> pristine = image;
  std::vector<uint8_t> stack(kStackSize);
  SetTrapHandler(Builtin);
  uint32_t best = UINT32_MAX;
  uint64_t slices = 0;
  for (int run = 0, runs = std::atoi(argv[3]); run < runs; ++run) {
    image = pristine;
    std::memset(stack.data(), 0, kStackSize);
    ScriptContext context{};
    context.imageBase = context.pc = ScriptAddress(image.data());
    context.imageSize = size;
    context.refCount = context.imageBase + size;
    context.stackBase = ScriptAddress(stack.data());
    context.stackSize = kStackSize;
    context.r[7] = context.stackBase + kStackSize;
    g_report.clear();
    slices = 0;
    const uint32_t start = Milliseconds();
    while (context.state == SCRIPT_STATE_RUNNING && !g_stopScripts) {
      ExecProgram(&context);
      ++slices;
    }
    const uint32_t ms = Milliseconds() - start;
    if (g_stopScripts) return 1;
    if (ms < best) best = ms;
  }
  std::printf("%u ms best, %llu slices\n%s", best, static_cast<unsigned long long>(slices),
              g_report.c_str());
  return 0;
}
