// How the model loader reads files: through the runtime's file layer (loose files,
// archive entries and pack files; model_file_win32.cpp), or through the C library in the
// native build (model_file_native.cpp).
#pragma once

#include <cstdint>

struct ModelFile;

// Null when the path cannot be opened.
ModelFile* OpenModelFile(const char* path);
// The file's size in bytes.
int32_t GetModelFileSize(ModelFile* file);
// Reads the next count bytes; false unless all of them arrived.
bool ReadModelFile(ModelFile* file, void* buffer, int32_t count);
void CloseModelFile(ModelFile* file);
