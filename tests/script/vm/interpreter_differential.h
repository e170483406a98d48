// Runs a program built from a string of bytes through ExecProgram and through the plain
// reference interpreter, slice by slice, and compares what they leave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vmtest {

// Empty when both interpreters left the same contexts, memory, stop flag, traps and
// runtime errors after every slice; else what differs first. Installs its own trap handler.
std::string CompareInterpreters(const uint8_t* data, size_t size);

// Where the program's ShowErrorMessage sends the text of a runtime error, when it wants
// the texts compared too.
void RecordInterpreterMessage(const char* text);

}  // namespace vmtest
