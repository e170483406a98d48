/*
 * Backs the model file functions with the runtime's file layer by casting between ModelFile and
 * ExpFile.
 */
#include "host/files/exp_file.h"
#include "p3d/model_file_seam.h"

ModelFile* OpenModelFile(const char* path) {
  return reinterpret_cast<ModelFile*>(OpenExpFile(path));
}

int32_t GetModelFileSize(ModelFile* file) {
  return GetExpFileSize(reinterpret_cast<ExpFile*>(file));
}

bool ReadModelFile(ModelFile* file, void* buffer, int32_t count) {
  uint32_t got = 0;
  // A read that succeeds but delivers fewer bytes still counts as failed.
  return ReadExpFile(reinterpret_cast<ExpFile*>(file), buffer, count, &got) &&
         got == static_cast<uint32_t>(count);
}

void CloseModelFile(ModelFile* file) { CloseExpFile(reinterpret_cast<ExpFile*>(file)); }
