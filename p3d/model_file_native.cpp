/*
 * Backs the model file functions with the C library: a ModelFile pointer is a std::FILE pointer
 * under another type.
 */
#include <cstdio>

#include "p3d/model_file_seam.h"

ModelFile* OpenModelFile(const char* path) {
  return reinterpret_cast<ModelFile*>(std::fopen(path, "rb"));
}

int32_t GetModelFileSize(ModelFile* file) {
  std::FILE* f = reinterpret_cast<std::FILE*>(file);
  // The position is restored after the seek to the end, so asking for the size does not disturb
  // the next read.
  const long at = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, at, SEEK_SET);
  return static_cast<int32_t>(size);
}

bool ReadModelFile(ModelFile* file, void* buffer, int32_t count) {
  return std::fread(buffer, 1, static_cast<size_t>(count), reinterpret_cast<std::FILE*>(file)) ==
         static_cast<size_t>(count);
}

void CloseModelFile(ModelFile* file) { std::fclose(reinterpret_cast<std::FILE*>(file)); }
