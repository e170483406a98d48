#include "host/files/archive_builder.h"

#include <algorithm>

#include "host/files/archive_format.h"

template <typename T>
static void SortByName(std::vector<T>* items) {
  std::stable_sort(items->begin(), items->end(), [](const T& a, const T& b) {
    return CompareArchiveNames(a.name.c_str(), b.name.c_str()) < 0;
  });
}

void SortArchiveItems(std::vector<ArchiveItem>* items) { SortByName(items); }

bool MakeArchiveHead(std::vector<ArchiveItem>* items, uint32_t seed,
                     std::vector<uint8_t>* head, std::string* error) {
  SortByName(items);
  uint64_t namesSize = 0;
  for (size_t i = 0; i < items->size(); ++i) {
    const std::string& name = (*items)[i].name;
    if (name.empty() || name.find('\0') != std::string::npos) {
      *error = "an entry has an empty name";
      return false;
    }
    if (i > 0 && CompareArchiveNames((*items)[i - 1].name.c_str(), name.c_str()) == 0) {
      *error = "two entries have the same name: " + (*items)[i - 1].name + " and " + name;
      return false;
    }
    namesSize += name.size() + 1;
  }
  const uint64_t headSize =
      kArchiveHeaderSize + uint64_t{kArchiveEntrySize} * items->size() + namesSize;
  uint64_t end = headSize;
  for (const ArchiveItem& item : *items) end += item.size;
  if (end > UINT32_MAX) {
    *error = "the archive would be larger than 4 GiB";
    return false;
  }

  head->assign(headSize, 0);
  uint8_t* p = head->data();
  std::copy(kArchiveMagic, kArchiveMagic + sizeof kArchiveMagic, p);
  uint32_t key = seed;
  WriteLittle32(p + 8, seed);
  key = NextArchiveKey(key);
  WriteLittle32(p + 12, static_cast<uint32_t>(items->size()) ^ key);
  key = NextArchiveKey(key);
  WriteLittle32(p + 16, static_cast<uint32_t>(namesSize) ^ key);
  uint8_t* word = p + kArchiveHeaderSize;
  uint8_t* names = word + kArchiveEntrySize * items->size();
  uint32_t nameOffset = 0;
  uint32_t dataOffset = static_cast<uint32_t>(headSize);
  for (const ArchiveItem& item : *items) {
    for (uint32_t value : {nameOffset, dataOffset, item.size}) {
      key = NextArchiveKey(key);
      WriteLittle32(word, value ^ key);
      word += 4;
    }
    std::copy(item.name.begin(), item.name.end(), names + nameOffset);
    nameOffset += static_cast<uint32_t>(item.name.size()) + 1;
    dataOffset += item.size;
  }
  return true;
}

bool MakeArchive(std::vector<ArchiveFile> files, uint32_t seed, std::vector<uint8_t>* archive,
                 std::string* error) {
  SortByName(&files);
  std::vector<ArchiveItem> items;
  for (const ArchiveFile& file : files) {
    if (file.data.size() > UINT32_MAX) {
      *error = "an entry is larger than 4 GiB";
      return false;
    }
    items.push_back(ArchiveItem{file.name, static_cast<uint32_t>(file.data.size())});
  }
  if (!MakeArchiveHead(&items, seed, archive, error)) return false;
  for (const ArchiveFile& file : files) archive->insert(archive->end(), file.data.begin(), file.data.end());
  return true;
}
