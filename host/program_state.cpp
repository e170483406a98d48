// The program's own state that start-up writes and every part of the runtime may read: its
// instance, folders, activation, full-screen state and version of the system.
#include "host/startup.h"

HINSTANCE g_instance;
char g_programFolder[260];
char g_programBaseName[260];
char g_scriptDir[260];
int32_t g_fullScreen;
int32_t g_gameActive = 1;
OSVERSIONINFOA g_osVersion;
void (*g_traceService)(const char* name);
