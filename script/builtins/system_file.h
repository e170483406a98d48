// The system file: one file that a script registers with sysfile, read when registered,
// read or written with sysio, and written back when the script runtime stops.
#pragma once

#include <cstddef>

// The script runtime's stop, after every script thread has ended: writes the registered
// buffer back to its file and forgets the registration. 1 when the file was written,
// 0 when nothing is registered or the write failed.
int WriteBackSystemFile();

// Called before a block of script memory (a program image or a stack) is freed: when the
// registered buffer lies in it, its bytes move to memory of the runtime's own, so that
// the write-back still saves what the script last put there.
void RescueSystemFileBuffer(const void* block, size_t size);
