// The program's start order, the devices' start and stop, activation and full screen.
#pragma once

#include <windows.h>

#include <cstdint>

extern HINSTANCE g_instance;
extern char g_programFolder[260];
extern char g_programBaseName[260];
extern char g_scriptDir[260];
extern int32_t g_fullScreen;
extern int32_t g_gameActive;
extern OSVERSIONINFOA g_osVersion;

// The whole run of the program: start order, message loop and shutdown. Returns the
// exit code.
int RunGame(HINSTANCE instance, int show_command);

// Starts the devices in their fixed order: 1, or 0 when the lookup tables could not be
// built (reported, and nothing after them started).
int InitDevices();
int ShutdownDevices();
void OnAppActivate(int active);
int SetFullScreen(int on);

// Splits Load of [Script] into g_scriptDir and g_scriptFile (base_name names the default
// folder when Load is empty).
void SplitScriptPath(const char* base_name);

// Start and shutdown order tracing for tests: when set, each service step reports its
// name before it runs.
extern void (*g_traceService)(const char* name);
inline void TraceService(const char* name) {
  if (g_traceService) g_traceService(name);
}
