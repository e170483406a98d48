#include "host/settings.h"

#include "host/text.h"

char g_company[260];
char g_product[260];
int32_t g_inheritance = 1;
int32_t g_debugMode;
int32_t g_errorLevel = 1;
int32_t g_multiInstance;
char g_title[256];
int32_t g_fileSystem = 1;
int32_t g_resize;
int32_t g_restoreBounds = 1;
int32_t g_windowLeft;
int32_t g_windowTop;
int32_t g_windowWidth;
int32_t g_windowHeight;
int32_t g_screenWidth = 1280;
int32_t g_screenHeight = 720;
int32_t g_screenDepth = 24;
int32_t g_startFullScreen;
int32_t g_fixedAspectRatio = 1;
int32_t g_smoothing = 1;
int32_t g_mmx = 1;
int32_t g_multiThreading = 1;
int32_t g_useDirect3D = 1;
int32_t g_useDirectSound = 1;
int32_t g_useDirectMusic;
int32_t g_useDirectInput;
int32_t g_useNet;
int32_t g_useCdAudio;
int32_t g_globalFocus = 1;
int32_t g_globalSound = 1;
int32_t g_confirmation = 1;
char g_scriptFile[260];
int32_t g_programSize;
int32_t g_stackSize = 0x40000;
int32_t g_heapSize = 0x800000;
char g_settingsPath[260];

// Placeholder until the settings chain lands: the defaults above stay in force.
void SetDefaultSettings() {}
int ReadSettings(const char*) { return 1; }
int WriteSettings(const char*) { return 1; }

void ReadSettingsChain(const char* program_folder, const char* base_name) {
  SetDefaultSettings();
  CopyText(g_settingsPath, sizeof g_settingsPath, program_folder);
  AppendText(g_settingsPath, sizeof g_settingsPath, "configure.cfg");
}
