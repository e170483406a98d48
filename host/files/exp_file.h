// The file layer: one handle through which every loader reads, whether the bytes come from
// a loose file, an entry of a ".bin" archive or an expanded pack file.
#pragma once

#include <cstdint>

struct ExpFile;
struct FastFile;

// Opens the path as a loose file or archive entry (see OpenFastFile); a pack file is
// expanded whole into memory. Null when the file cannot be found or read (the reason has
// been reported at level 2).
ExpFile* OpenExpFile(const char* path);
// 0 for null, else 1.
int CloseExpFile(ExpFile* file);
// The expanded length, the archive entry's size or the loose file's size; -1 for null.
int32_t GetExpFileSize(ExpFile* file);
// origin 0 from the start, 1 from the current position, 2 from the end: the new position,
// or -1 when it would lie outside the file (nothing moves then) or for null.
int32_t SeekExpFile(ExpFile* file, int32_t offset, int origin);
// 1 on success, 0 on failure or for a null handle or buffer; bytes_read (may be null)
// receives the number of bytes read.
int ReadExpFile(ExpFile* file, void* buffer, int32_t count, uint32_t* bytes_read);

// Looks the path up in the sources that the FileSystem setting names: the loose file
// (value 2), then the archives (value 1) named by each prefix of the path that ends before
// a separator, shortest first: for data\img\a.bmp the entry img\a.bmp of data.bin, then
// the entry a.bmp of data\img.bin. The first archive that holds the name wins; a damaged
// archive ends the search.
FastFile* OpenFastFile(const char* path);
int CloseFastFile(FastFile* file);
// As SeekExpFile; an archive entry behaves as a whole file of its own.
int32_t SeekFastFile(FastFile* file, int32_t offset, int origin);
// Nonzero on success, 0 for null or a failed read. A read of an archive entry stops at
// the entry's end.
int ReadFastFile(FastFile* file, void* buffer, int32_t count, uint32_t* bytes_read);
// The archive entry's size or the loose file's size (the low 32 bits); -1 for null.
int32_t GetFastFileSize(FastFile* file);
