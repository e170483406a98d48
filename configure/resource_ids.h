// Resource and control ids of the settings tool, shared by configure.rc and the code.
#pragma once

#define IDD_CONFIGURE 102
#define IDR_MAINFRAME 128
#define IDC_HAND_CURSOR 133
#define IDB_SAMPLE 140

#define IDC_DIRECT3D 1000
#define IDC_RESIZE 1001
#define IDC_FIXED_ASPECT_RATIO 1002
#define IDC_SMOOTHING 1003
#define IDC_MULTITHREADING 1004
#define IDC_GLOBAL_FOCUS 1005
#define IDC_GLOBAL_SOUND 1006
#define IDC_RESTORE_BOUNDS 1007
#define IDC_CONFIRMATION 1008
#define IDC_FONT_FACE 1009
#define IDC_BOLD 1010
#define IDC_SAMPLE_TEXT 1011
#define IDC_LINK 1012
#define IDC_DEFAULTS 1013
#define IDC_HELP_TEXT 1014
#define IDC_SAMPLE_BITMAP 1015
