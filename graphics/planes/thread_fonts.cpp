// The font slot of each script thread.
#include "graphics/planes/fonts.h"

SlotState<uint8_t> g_threadFont;

namespace {
void ClearThreadFont(int slot) { g_threadFont[slot] = 0; }
const bool kClearsThreadFont = AddSlotStartedHook(ClearThreadFont);
}  // namespace
