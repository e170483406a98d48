// Pack files on disk: bit streams over files, and the writer of pack_save.
#pragma once

#include <cstdint>

#include "host/files/bit_stream.h"

// A bit reader over the path opened with OpenFastFile, or null (reported at level 2).
BitReader* OpenBitReader(const char* path);
// 0 for null, else 1: closes the file and frees the stream.
int CloseBitReader(BitReader* reader);

// A bit writer over a new file (an existing one is emptied), or null (reported).
BitWriter* CreateBitWriter(const char* path);
// Writes what is buffered, closes and frees: 1, or 0 for null or when a write of the
// stream has failed.
int CloseBitWriter(BitWriter* writer);

// Writes data as a pack file: 1, or 0 when the file cannot be created, length is 0, or
// any write fails. The file is created (or emptied) even when the result is 0.
int SavePackFile(const char* path, const uint8_t* data, uint32_t length);
