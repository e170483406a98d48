// Calls into native code with a count of 32-bit argument words known only at run time.
#pragma once

#include <cstdint>

// Calls function with the count words of args as its arguments (args[0] first), whether
// it removes them itself (stdcall) or leaves that to the caller (cdecl): the stack is
// restored either way. Floating-point values that the function leaves on the x87 stack
// (a float or double result) are dropped. Returns the 32-bit integer result register.
extern "C" uint32_t CallNativeFunction(const void* function, const uint32_t* args, uint32_t count);
