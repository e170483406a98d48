// Compile speed: a generated unit of 20,000 lines in many small functions, compiled as the
// runtime loads a program (a measuring pass, then the emitting pass), in lines per second.
// The reference is `luac5.4 -p` on a Lua file of the same functions and statements, timed
// natively by bench/compiler_bench.sh, which runs this program with that figure:
//   compiler_bench --generate FOLDER     writes FOLDER\bench.c and FOLDER/bench.lua
//   compiler_bench FOLDER LUAC_LINES_PER_SECOND
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench.h"
#include "host/settings.h"
#include "host/startup.h"
#include "script/compiler/compiler.h"
#include "script/vm/program.h"

namespace {

constexpr int kFunctions = 2500;
constexpr int kLinesPerFunction = 8;  // 20,000 lines with main's

// The same function in both languages, line for line.
void AppendFunction(std::string* c, std::string* lua, int i) {
  const std::string n = std::to_string(i);
  *c += "int f" + n + "(int a, int b)\n{\n    int x;\n    x = a + b * " + n + ";\n"
        "    if (x > 10) x = x - 1;\n    while (x < 100) x = x * 2;\n    return x + f0(a, b);\n}\n";
  *lua += "function f" + n + "(a, b)\n  local x\n  x = 0\n  x = a + b * " + n + "\n"
          "  if x > 10 then x = x - 1 end\n  while x < 100 do x = x * 2 end\n"
          "  return x + f0(a, b)\nend\n";
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return true;
}

int Generate(const std::string& folder) {
  std::string c = "int f0(int a, int b) { return 0; }\n", lua = "function f0(a, b) return 0 end\n";
  for (int i = 1; i < kFunctions; ++i) AppendFunction(&c, &lua, i);
  c += "main() { return f1(1, 2); }\n";
  lua += "return f1(1, 2)\n";
  return WriteFile(folder + "\\bench.c", c) && WriteFile(folder + "\\bench.lua", lua) ? 0 : 1;
}

int CountLines(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  int lines = 0;
  for (int ch; (ch = std::fgetc(f)) != EOF;) lines += ch == '\n';
  std::fclose(f);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--generate") return Generate(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: compiler_bench --generate FOLDER | FOLDER LUAC_LINES_PER_SECOND\n");
    return 2;
  }
  std::snprintf(g_scriptDir, sizeof g_scriptDir, "%s\\", argv[1]);
  g_errorLevel = 0;
  g_fileSystem = 3;
  const int lines = CountLines(std::string(argv[1]) + "\\bench.c");
  bool ok = true;
  const double seconds = bench::BestSeconds([&] {
    ok = ok && CompileFile("bench.c", nullptr, 0) == 1;
    const uint32_t size = CompiledSize();
    ScriptContext* context = CreateProgram(size, 4096);
    ok = ok && CompileFile("bench.c", ScriptPointer(context->imageBase), size) == 1;
    DeleteContext(context);
  });
  if (!ok || lines == 0) {
    std::fprintf(stderr, "the generated unit did not compile\n");
    return 1;
  }
  bench::Report("compile, both passes (20,000 lines)", lines / seconds, "luac5.4 -p (native)",
                std::atof(argv[2]), "lines/s");
  return 0;
}
