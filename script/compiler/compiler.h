// The script compiler: one compile unit, a root ".c" file of the script folder with every
// file it includes, into the bytecode and data of a program image.
#pragma once

#include <cstdint>

// One compile pass over the unit rooted at path (a name in the script folder). With a null
// image it only measures: CompiledSize() then gives the bytes of code and data the image
// needs. With an image (a program image of capacity bytes, from CreateProgram) it writes
// the code from the image's first byte and the data downwards from image + capacity; an
// emitting pass right after a measuring pass of the same path must fill exactly the
// measured size. Messages are collected and shown in one box after the pass when the
// Error setting is not 0. Returns 1 when the unit compiled, else 0. Not reentrant: one
// pass at a time in the whole process.
int CompileFile(const char* path, uint8_t* image, uint32_t capacity);

// Bytes of code plus data of the last pass.
uint32_t CompiledSize();

// Empties the table of exported functions (at the start of the script runtime).
void ClearExportTable();

// Releases what an image holds of other images; called when a program image is freed.
void ReleaseImageLinks(const uint8_t* image);

// For tests: when set, receives the collected messages of each pass instead of the box.
extern void (*g_compileMessageHook)(const char* text);
