// What the authors' tools share: streams over C files and whole-file reads and writes.
#pragma once

#include <cstdio>
#include <string>

#include "host/files/byte_stream.h"

ByteSource MakeFileSource(std::FILE* file);
ByteSink MakeFileSink(std::FILE* file);

bool ReadWholeFile(const char* path, std::string* data);

// Prints "tool: message" to stderr; returns 1, the exit code of a failed run.
int Fail(const char* tool, const std::string& message);
