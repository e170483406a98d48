// What the blit core takes from the runtime, in the native build: there are no script
// threads (every call is slot 0) and no settings chain (the tests set MultiThreading; the
// screen settings that the plane core reads stay 0).
#include "host/settings.h"
#include "script/vm/thread_slots.h"

int32_t g_multiThreading;
int32_t g_screenWidth;
int32_t g_screenHeight;
int32_t g_screenDepth;

int CurrentScriptSlot() { return 0; }
