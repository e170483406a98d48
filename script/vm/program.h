// Program images, execution contexts and the extern heap.
//
// A program image is one zero-filled block of image size + 4 bytes. The compiler writes
// code upwards from its first byte (execution starts there, with a jump to main) and
// initialised data downwards from image base + image size; the 4 bytes after that hold the
// image's signed 32-bit reference count, not necessarily aligned. Every address in the
// code is absolute: an image is compiled in place and never moves. Contexts share images:
// each context made by CloneContext adds one to the count, and DeleteContext frees the
// image when the count drops to 0 or below. The count is changed under a lock of its own,
// because threads start under the builtin lock but end outside it.
//
// The extern heap is one zero-filled block of [Script] HeapSize bytes, made once at start
// and freed at shutdown; the compiler places every extern variable at an absolute address
// in it, so all programs and threads share them by position. It is never cleared.
#pragma once

#include <cstdint>

#include "script/vm/context.h"

// A context with a new image of image_size bytes (count 1) and a stack of stack_size bytes:
// pc at the image's first byte, r7 at the end of the stack, all else 0. Null when any
// allocation fails (nothing stays allocated).
ScriptContext* CreateProgram(uint32_t image_size, uint32_t stack_size);

// A new context sharing the image of the given one, with its own stack of stack_size
// bytes (the given context's stack size when stack_size is 0 or negative): r7 at the end
// of the new stack, slot, pc, r0 to r6, state and flags 0. Null for a null context or a
// failed allocation (the count is then unchanged).
ScriptContext* CloneContext(const ScriptContext* context, int32_t stack_size);

// Drops the context's hold on its image (freeing the image at a count of 0 or below), then
// frees its stack and the context. Null is accepted. Returns 1.
int DeleteContext(ScriptContext* context);

// The reference count of a context's image.
int32_t ImageReferenceCount(const ScriptContext* context);

// Called before DeleteContext frees a block of script memory: a program image (image true;
// the block ends with the count word) or a context's stack. The parts that keep something
// in script memory or bound to an image register one where their state is defined (as
// the slot-started hook of thread_slots.h is registered).
using ScriptBlockFreedHook = void (*)(const void* block, uint32_t size, bool image);
inline constexpr int kMaxScriptBlockFreedHooks = 8;
// Registers a hook (one registered already counts once); false when the table is full.
bool AddScriptBlockFreedHook(ScriptBlockFreedHook hook);

extern uint8_t* g_externHeap;
extern uint32_t g_externHeapSize;

// Frees any heap, then makes a zero-filled one of the given size (none for 0). 1, or 0 when
// the allocation fails (the size is then 0).
int AllocExternHeap(uint32_t bytes);
// Frees the heap (none is fine); returns 1.
int FreeExternHeap();
