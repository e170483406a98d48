// The setting the sprite core reads, which the host owns in the runtime.
#include <cstdint>

int32_t g_smoothing;
