// What the compiler needs from its host, kept behind a small portable interface so that the
// compiler core includes no Windows header and also builds natively (for fuzzing). The
// runtime implements it in compiler_host.cpp; a native build supplies its own.
#pragma once

#include <cstdint>

namespace compiler {

// The script folder put in front of every source name (ends with a separator or is empty).
const char* ScriptFolder();
// The Error setting: messages are collected and shown only when it is not 0.
uint32_t MessageLevel();
// A zero-filled block, or null when there is no memory; and its release (null is fine).
void* AllocCompilerMemory(uint32_t bytes);
void FreeCompilerMemory(void* block);
// Shows the collected messages of one pass as ready text in one message box.
void ShowCompilerMessages(const char* text);
// The extern heap that extern variables are placed in (base null and size 0 for none).
uint8_t* ExternHeapBase();
uint32_t ExternHeapSize();

// A reference on a program image (one of its reference count), which keeps it from being
// freed; null when there is no memory for it. A copy is one more reference on the same
// image; each is released once (null is fine), which frees the image at the last one.
struct ImageHold;
ImageHold* HoldImage(const uint8_t* image, uint32_t size);
ImageHold* CopyImageHold(ImageHold* hold);
const uint8_t* ImageOfHold(const ImageHold* hold);
void ReleaseImageHold(ImageHold* hold);

}  // namespace compiler
