// The archive directory over any bytes: read it as an archive file of that size, then
// look up every entry's own name and a few others.
#include <cstdlib>
#include <initializer_list>

#include "host/files/archive_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource memory{data, size, 0};
  ByteSource source = MakeMemorySource(&memory);
  ArchiveDirectory directory;
  if (ReadArchiveDirectory(&source, size, &directory) != kArchiveRead) return 0;
  for (uint32_t i = 0; i < directory.count && i < 4096; ++i) {
    const char* name = ArchiveEntryName(&directory, &directory.entries[i]);
    const ArchiveEntry* found = FindArchiveEntry(&directory, name);
    // A sorted directory finds every name; an unsorted one may miss, but what it finds
    // has the name asked for.
    if (found && CompareArchiveNames(ArchiveEntryName(&directory, found), name) != 0) std::abort();
  }
  for (const char* name : {"", "a", "main.c", "\x83\x41", "\xFF\xFF\xFF"}) FindArchiveEntry(&directory, name);
  FreeArchiveDirectory(&directory);
  return 0;
}
