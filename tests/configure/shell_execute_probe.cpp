// The probe build of configure.exe: the same objects, with the shell's ShellExecuteA
// replaced by a recorder, since the test machine has no browser. The call site reaches
// ShellExecuteA through its import pointer; this object defines that pointer, so the
// linker takes it before the shell's import library. The recorder writes its arguments
// to shell_execute.txt beside the program.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/text.h"

namespace {
std::string Argument(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

HINSTANCE WINAPI RecordShellExecute(HWND owner, const char* verb, const char* file,
                                    const char* parameters, const char* folder, int show) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (char* separator = FindLastSeparator(path)) separator[1] = 0;
  AppendText(path, sizeof path, "shell_execute.txt");
  const std::string line = "owner=" + std::string(owner ? "window" : "null") +
                           " verb=" + Argument(verb) + " file=" + Argument(file) +
                           " parameters=" + Argument(parameters) + " folder=" +
                           Argument(folder) + " show=" + std::to_string(show) + "\n";
  if (FILE* out = std::fopen(path, "ab")) {
    std::fputs(line.c_str(), out);
    std::fclose(out);
  }
  return reinterpret_cast<HINSTANCE>(42);
}
}  // namespace

extern "C" {
extern void* const probe_shell_execute __asm__("__imp__ShellExecuteA@24");
void* const probe_shell_execute = reinterpret_cast<void*>(&RecordShellExecute);
}
