// The ".bin" archive: a header, a scrambled directory sorted by name, a plain block of
// names, and the entries' data. All integers are unsigned 32-bit little-endian.
//   0   8 bytes   "TVL-ARC2"
//   8   seed      the start value k0 of the keystream
//   12  count     the number of entries, stored XOR k1
//   16  names     the size of the names block, stored XOR k2
//   20  12 x count  entries {name offset, data offset, data size}; word j stored XOR k(3 + j)
//   then the names block: NUL-terminated names in code page 932
// The runtime and the archive tool share everything here, so that they cannot differ in
// the keystream or in the order of names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/files/byte_stream.h"

constexpr char kArchiveMagic[8] = {'T', 'V', 'L', '-', 'A', 'R', 'C', '2'};
constexpr uint32_t kArchiveHeaderSize = 20;
constexpr uint32_t kArchiveEntrySize = 12;

// The constant of the keystream. An archive scrambled with another value cannot be read.
constexpr uint32_t kArchiveKeyConstant = 0x9E3779B9;

inline uint32_t NextArchiveKey(uint32_t k) {
  const uint32_t t = k ^ kArchiveKeyConstant;
  return t ^ (((t >> 1) ^ t) >> 3) ^ (((t << 1) ^ t) << 3);
}

// The order of archive names: ASCII letters compare as lower case, a double-byte
// character of code page 932 compares as one unit (lead byte high), any other byte as
// itself; '\\' and '/' are different characters. Negative, 0 or positive as for strcmp.
int CompareArchiveNames(const char* a, const char* b);

// The separators of a path that end an archive's prefix, for data\img\a.bmp those of
// data.bin and data\img.bin: each '\\' or '/' from the path's second character to its
// next-to-last, stepping over double-byte characters whole. Returns the index of the
// first one at or after from (a character boundary), or 0 when there is none.
size_t NextArchiveSeparator(const char* path, size_t from);

struct ArchiveEntry {
  uint32_t nameOffset;  // in the names block
  uint32_t dataOffset;  // from the start of the archive file
  uint32_t dataSize;
};

struct ArchiveDirectory {
  uint32_t count;
  uint32_t namesSize;
  ArchiveEntry* entries;  // unscrambled
  char* names;            // the names block with a NUL after it
};

enum ArchiveResult {
  kArchiveRead,
  kArchiveDamaged,   // the header, magic, directory or names cannot be read or do not fit
  kArchiveNoMemory,  // the directory or the names cannot be allocated
};

// Reads and unscrambles the directory of an archive of archiveSize bytes from its start.
// A header shorter than 20 bytes, a directory and names block that would pass the end of
// the file, or a name offset outside the names block make the archive damaged.
ArchiveResult ReadArchiveDirectory(ByteSource* source, uint64_t archiveSize,
                                   ArchiveDirectory* directory);
void FreeArchiveDirectory(ArchiveDirectory* directory);

// True when the entry's data lies inside an archive of archiveSize bytes; an entry that
// runs past the end is damaged.
inline bool ArchiveEntryFits(const ArchiveEntry* entry, uint64_t archiveSize) {
  return uint64_t{entry->dataOffset} + entry->dataSize <= archiveSize;
}

// Binary search of the sorted directory: the entry of that name, or null.
const ArchiveEntry* FindArchiveEntry(const ArchiveDirectory* directory, const char* name);
inline const char* ArchiveEntryName(const ArchiveDirectory* directory,
                                    const ArchiveEntry* entry) {
  return directory->names + entry->nameOffset;
}

inline uint32_t ReadLittle32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteLittle32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}
