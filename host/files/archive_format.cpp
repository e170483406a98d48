#include "host/files/archive_format.h"

#include <cstdlib>
#include <cstring>

#include "host/text.h"

// The next unit of a name: 0 at its end, a double-byte character as lead << 8 | trail,
// an ASCII capital as its small letter.
static uint32_t NextNameUnit(const unsigned char*& s) {
  const uint32_t c = *s;
  if (c == 0) return 0;
  if (IsLeadByte(static_cast<unsigned char>(c)) && s[1] != 0) {
    const uint32_t unit = c << 8 | s[1];
    s += 2;
    return unit;
  }
  ++s;
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int CompareArchiveNames(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    const uint32_t x = NextNameUnit(p);
    const uint32_t y = NextNameUnit(q);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

size_t NextArchiveSeparator(const char* path, size_t from) {
  for (size_t i = from, n; (n = CharLength(path + i)) != 0; i += n) {
    if (i == 0 || n != 1 || (path[i] != '\\' && path[i] != '/')) continue;
    if (path[i + 1] == 0) break;  // the last character is never used
    return i;
  }
  return 0;
}

ArchiveResult ReadArchiveDirectory(ByteSource* source, uint64_t archiveSize,
                                   ArchiveDirectory* directory) {
  *directory = ArchiveDirectory{};
  uint8_t header[kArchiveHeaderSize];
  if (ReadFully(source, header, sizeof header) != sizeof header ||
      std::memcmp(header, kArchiveMagic, sizeof kArchiveMagic) != 0)
    return kArchiveDamaged;
  uint32_t key = NextArchiveKey(ReadLittle32(header + 8));
  const uint32_t count = ReadLittle32(header + 12) ^ key;
  key = NextArchiveKey(key);
  const uint32_t namesSize = ReadLittle32(header + 16) ^ key;
  const uint64_t directorySize = static_cast<uint64_t>(count) * kArchiveEntrySize;
  const uint64_t end = kArchiveHeaderSize + directorySize + namesSize;
  if (end > archiveSize || end > UINT32_MAX) return kArchiveDamaged;

  // Both sizes now lie below 2^32 - 20.
  directory->entries = static_cast<ArchiveEntry*>(
      std::malloc(directorySize ? static_cast<size_t>(directorySize) : 1));
  directory->names = static_cast<char*>(std::malloc(size_t{namesSize} + 1));
  if (!directory->entries || !directory->names) {
    FreeArchiveDirectory(directory);
    return kArchiveNoMemory;
  }
  directory->count = count;
  directory->namesSize = namesSize;
  uint8_t* words = reinterpret_cast<uint8_t*>(directory->entries);
  if (ReadFully(source, words, static_cast<uint32_t>(directorySize)) != directorySize ||
      ReadFully(source, directory->names, namesSize) != namesSize) {
    FreeArchiveDirectory(directory);
    return kArchiveDamaged;
  }
  directory->names[namesSize] = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* p = words + static_cast<size_t>(i) * kArchiveEntrySize;
    uint32_t w[3];
    for (uint32_t& word : w) {
      key = NextArchiveKey(key);
      word = ReadLittle32(p) ^ key;
      p += 4;
    }
    if (w[0] >= namesSize) {
      FreeArchiveDirectory(directory);
      return kArchiveDamaged;
    }
    directory->entries[i] = ArchiveEntry{w[0], w[1], w[2]};
  }
  return kArchiveRead;
}

void FreeArchiveDirectory(ArchiveDirectory* directory) {
  std::free(directory->entries);
  std::free(directory->names);
  *directory = ArchiveDirectory{};
}

const ArchiveEntry* FindArchiveEntry(const ArchiveDirectory* directory, const char* name) {
  int64_t low = 0;
  int64_t high = static_cast<int64_t>(directory->count) - 1;
  while (low <= high) {
    const int64_t middle = (low + high) / 2;
    const ArchiveEntry* entry = &directory->entries[middle];
    const int order = CompareArchiveNames(name, ArchiveEntryName(directory, entry));
    if (order < 0)
      high = middle - 1;
    else if (order > 0)
      low = middle + 1;
    else
      return entry;
  }
  return nullptr;
}
