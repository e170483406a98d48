// The MMX setting, which the native build has no settings chain for (the tests set it).
#include "host/settings.h"

int32_t g_mmx;
