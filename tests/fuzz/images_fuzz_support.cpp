// The globals that the plane core links against; nothing here starts graphics.
#include <cstdint>

#include "host/settings.h"

int32_t g_screenWidth, g_screenHeight, g_screenDepth;
int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }
