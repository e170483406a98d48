// A plug-in module with exports in the calling conventions that plug-ins use.
#include <windows.h>

#include <cstdint>

#define EXPORT extern "C" __declspec(dllexport)

// cdecl: the caller removes the arguments.
EXPORT int32_t __cdecl weighted_sum(int32_t a, int32_t b, int32_t c, int32_t d) {
  return a + 10 * b + 100 * c + 1000 * d;
}

EXPORT int32_t __cdecl answer() { return 42; }

// stdcall: the callee removes the arguments.
EXPORT int32_t __stdcall difference(int32_t a, int32_t b) { return a - b; }

EXPORT int32_t __stdcall fill(char* out, int32_t count, int32_t c, int32_t d, int32_t e) {
  for (int32_t i = 0; i < count; ++i) out[i] = static_cast<char>(c + i);
  return d * e;
}

// Float results come back on the x87 stack.
EXPORT float __cdecl halve(int32_t a) { return static_cast<float>(a) / 2.0f; }

EXPORT double __stdcall third(int32_t a) { return a / 3.0; }

// The first argument word as the callee saw it.
EXPORT uint32_t __cdecl first_word(uint32_t a, ...) { return a; }
