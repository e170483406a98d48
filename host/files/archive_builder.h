// Making ".bin" archives: used by the archive tool, and by tests and benchmarks to make
// their archives at run time. The runtime itself only reads archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveItem {
  std::string name;  // as the scripts write it after the archive's prefix, e.g. img\a.bmp
  uint32_t size;
};

// Sorts the items into the archive's order of names.
void SortArchiveItems(std::vector<ArchiveItem>* items);

// Sorts the items and makes the head of the archive:
// header, scrambled directory and names block. The items' data follow the head in the
// sorted order, with no gaps. Fails with a reason when two names are equal in that order
// (the lookup could not tell them apart), a name is empty, or the archive would pass 4 GiB.
bool MakeArchiveHead(std::vector<ArchiveItem>* items, uint32_t seed,
                     std::vector<uint8_t>* head, std::string* error);

struct ArchiveFile {
  std::string name;
  std::string data;
};

// A whole archive in memory.
bool MakeArchive(std::vector<ArchiveFile> files, uint32_t seed, std::vector<uint8_t>* archive,
                 std::string* error);
