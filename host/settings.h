// The settings read from the configure.cfg chain at start. Every other module reads these
// globals; only the start order, setsystem and the window procedures write them.
#pragma once

#include <cstdint>

// [General]
extern char g_company[260];
extern char g_product[260];
extern int32_t g_inheritance;
extern int32_t g_debugMode;
extern int32_t g_errorLevel;
extern int32_t g_multiInstance;
extern char g_title[256];
extern int32_t g_fileSystem;
// [Window]
extern int32_t g_resize;
extern int32_t g_restoreBounds;
extern int32_t g_windowLeft;
extern int32_t g_windowTop;
extern int32_t g_windowWidth;
extern int32_t g_windowHeight;
// [Screen]
extern int32_t g_screenWidth;
extern int32_t g_screenHeight;
extern int32_t g_screenDepth;
extern int32_t g_startFullScreen;
extern int32_t g_fixedAspectRatio;
extern int32_t g_smoothing;
// [System]
extern int32_t g_mmx;
extern int32_t g_multiThreading;
extern int32_t g_useDirect3D;
extern int32_t g_useDirectSound;
extern int32_t g_useDirectMusic;
extern int32_t g_useDirectInput;
extern int32_t g_useNet;
// [Drive]
extern int32_t g_useCdAudio;
// [Option]
extern int32_t g_globalFocus;
extern int32_t g_globalSound;
extern int32_t g_confirmation;
// [Script]
extern char g_scriptFile[260];
extern int32_t g_programSize;
extern int32_t g_stackSize;
extern int32_t g_heapSize;

// The last file of the chain: written at exit, and the default file of the ini_ builtins.
extern char g_settingsPath[260];

// Runs the whole chain: the defaults, then up to three files (see settings.cpp).
// program_folder ends in the path separator; base_name is the program's file name without
// its extension.
void ReadSettingsChain(const char* program_folder, const char* base_name);

// Puts every key's default into its global.
void SetDefaultSettings();
// Reads every key of one file, each with its current value as the default, so a missing
// file, section or key leaves the value as it was. Returns 1.
int ReadSettings(const char* path);
// Writes [Screen] FullScreen and the four [Window] bounds (zeros when RestoreBounds is 0)
// and nothing else, all five or none: a write that fails leaves the file as it was and is
// not reported. Returns 1.
int WriteSettings(const char* path);

// 1 when a directory search for path finds an entry (a file, a folder, or the first match
// of a pattern), else 0; 0 for null.
int FileExists(const char* path);
// The file-system path of a special folder (a CSIDL number, 5 for My Documents) into out,
// which holds 260 bytes. Returns 1, or 0 when the shell cannot give it.
// (HWND__* is HWND; this header stays free of the Windows headers for the native builds.)
struct HWND__;
int GetSpecialFolderPath(HWND__* owner_window, int folder_id, char* out);
