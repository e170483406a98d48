// The compiler's host for native tools (fuzz targets, benchmarks): the files it opens are
// texts in memory, its messages are collected, and the extern heap is a block the tool
// gives.
#pragma once

#include <cstdint>
#include <string>

// The text the compiler reads for the file of this name (replacing an earlier one).
void SetMemoryFile(const std::string& name, const std::string& text);
// The block behind "extern" declarations.
void SetMemoryExternHeap(uint8_t* base, uint32_t size);
// Everything the compiler has reported so far; the tool may clear it.
extern std::string g_memoryCompilerMessages;
