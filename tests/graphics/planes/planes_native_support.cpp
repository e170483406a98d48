// The screen settings that graphics start reads; the native build has no settings chain.
#include "host/settings.h"

int32_t g_screenWidth;
int32_t g_screenHeight;
int32_t g_screenDepth;
