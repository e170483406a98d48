// The script host is not built yet: no script compiles and no thread runs.
#include "script/vm/script_host.h"

ScriptContext* LoadScript(const char*, int32_t, int32_t) { return nullptr; }
int InitScript() { return 1; }
int UninitScript() { return 1; }
void ClearScriptThreads() {}
int CreateScriptThread(ScriptContext*, int) { return -1; }
void StopScriptThreads() {}
int SuspendScriptThread(int) { return -1; }
int ResumeScriptThread(int) { return -1; }
