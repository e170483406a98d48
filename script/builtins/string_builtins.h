// Per-thread state of the string builtins.
#pragma once

// Forgets where the slot's strtok goes on, so that a new thread of the slot starts without it.
void ClearTokenState(int slot);
