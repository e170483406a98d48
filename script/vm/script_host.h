// The script host: compiling the main script, the script runtime's start and stop, and
// the 32 script thread slots.
#pragma once

#include <cstdint>

struct ScriptContext;

ScriptContext* LoadScript(const char* path, int32_t program_size, int32_t stack_size);
int InitScript();
int UninitScript();
void ClearScriptThreads();
int CreateScriptThread(ScriptContext* context, int suspended);
void StopScriptThreads();
int SuspendScriptThread(int slot);
int ResumeScriptThread(int slot);
