// Pack files on disk: bit streams over files, and the writer of pack_save.
#pragma once

#include <cstdint>

#include "host/files/bit_stream.h"

// A bit reader over the path opened with OpenFastFile, or null (reported at level 2).
BitReader* OpenBitReader(const char* path);
// 0 for null, else 1: closes the file and frees the stream.
int CloseBitReader(BitReader* reader);

// A bit writer for the file at path, or null (reported). The bytes go to a new file beside
// it, which replaces the file only when the writer is closed with every write done.
BitWriter* CreateBitWriter(const char* path);
// Writes what is buffered, closes and frees. With keep and every write done, the new file
// replaces the old one: 1. Otherwise (null, keep false, a failed write or replace) 0, and
// the old file is as it was.
int CloseBitWriter(BitWriter* writer, bool keep = true);

// Writes data as a pack file: 1, or 0 when the file cannot be created, length is 0, or
// any write fails; after a failure an existing file is as it was and no new one is left.
int SavePackFile(const char* path, const uint8_t* data, uint32_t length);
