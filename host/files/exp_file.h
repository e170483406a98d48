// The file layer: one handle through which every loader reads, whether the bytes come from
// a loose file, an entry of a ".bin" archive or an expanded pack file.
#pragma once

#include <cstdint>

struct ExpFile;
struct FastFile;

ExpFile* OpenExpFile(const char* path);
int CloseExpFile(ExpFile* file);
int32_t GetExpFileSize(ExpFile* file);
int32_t SeekExpFile(ExpFile* file, int32_t offset, int origin);
int ReadExpFile(ExpFile* file, void* buffer, int32_t count, uint32_t* bytes_read);

FastFile* OpenFastFile(const char* path);
int CloseFastFile(FastFile* file);
int32_t SeekFastFile(FastFile* file, int32_t offset, int origin);
int ReadFastFile(FastFile* file, void* buffer, int32_t count, uint32_t* bytes_read);
