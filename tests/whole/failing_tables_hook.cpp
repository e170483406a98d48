// Linked into a copy of game.exe for the whole-program tests: the third allocation of the
// global heap, the blend-table block of the start-up tables, fails.
#include "graphics/blend/host_seam.h"

namespace {
const int kHook = (g_failGlobalAllocation = 3);
}  // namespace
