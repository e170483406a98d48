// arctool: makes the ".bin" archives that the runtime reads in place of a folder, lists
// and extracts them. The archive of the folder data is data.bin; an entry's name is the
// file's path below that folder (img\a.bmp for data\img\a.bmp).
//   arctool c ARCHIVE FOLDER   make ARCHIVE from every file under FOLDER
//   arctool l ARCHIVE          list the entries: size and name
//   arctool x ARCHIVE FOLDER   extract every entry into FOLDER
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/files/archive_builder.h"
#include "host/files/archive_format.h"
#include "tool_support.h"

static const char kTool[] = "arctool";

// The same archive for the same files: the seed comes from the names and sizes.
static uint32_t SeedOf(const std::vector<ArchiveItem>& items) {
  uint32_t h = 2166136261u;
  for (const ArchiveItem& item : items) {
    for (unsigned char c : item.name) h = (h ^ c) * 16777619u;
    h = (h ^ item.size) * 16777619u;
  }
  return h;
}

static bool CopyInto(std::FILE* out, const std::string& path, uint32_t size) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  char chunk[65536];
  uint32_t left = size;
  while (left > 0) {
    const size_t want = left < sizeof chunk ? left : sizeof chunk;
    if (std::fread(chunk, 1, want, in) != want || std::fwrite(chunk, 1, want, out) != want) break;
    left -= static_cast<uint32_t>(want);
  }
  // A file that changed its size since it was listed would misplace every later entry.
  const bool ok = left == 0 && std::fgetc(in) == EOF;
  std::fclose(in);
  return ok;
}

// The system's path of the file that an archive item was listed from.
static std::string ItemPath(const char* folder, const ArchiveItem& item) {
  std::vector<std::string> parts;
  SplitArchiveName(item.name.c_str(), &parts);
  return SystemPath(folder, parts, parts.size());
}

static int Make(const char* archive, const char* folder) {
  std::vector<ArchiveItem> items;
  std::string error;
  if (!ListFolderFiles(folder, &items, &error)) return Fail(kTool, error);
  // The archive may be made inside the folder it packs: leave an old one out.
  for (size_t i = 0; i < items.size(); ++i) {
    if (SameFile(ItemPath(folder, items[i]), archive)) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  SortArchiveItems(&items);
  std::vector<uint8_t> head;
  if (!MakeArchiveHead(&items, SeedOf(items), &head, &error)) return Fail(kTool, error);
  std::FILE* out = std::fopen(archive, "wb");
  if (!out) return Fail(kTool, std::string("cannot create ") + archive);
  bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
  for (size_t i = 0; ok && i < items.size(); ++i) {
    ok = CopyInto(out, ItemPath(folder, items[i]), items[i].size);
    if (!ok) error = "cannot read " + items[i].name + " whole, or it changed while packing";
  }
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = std::string("cannot write ") + archive;
  }
  if (!ok) {
    std::remove(archive);
    return Fail(kTool, error.empty() ? std::string("cannot write ") + archive : error);
  }
  std::printf("%s: %u entries\n", archive, static_cast<unsigned>(items.size()));
  return 0;
}

static bool OpenDirectory(const char* archive, std::FILE** file, ArchiveDirectory* directory,
                          std::string* error) {
  *file = std::fopen(archive, "rb");
  if (!*file) {
    *error = std::string("cannot open ") + archive;
    return false;
  }
  const int64_t size = FileSize(*file);
  ByteSource source = MakeFileSource(*file);
  const ArchiveResult result =
      ReadArchiveDirectory(&source, size > 0 ? static_cast<uint64_t>(size) : 0, directory);
  if (result == kArchiveRead) return true;
  *error = std::string(archive) +
           (result == kArchiveNoMemory ? ": the directory is too large to hold"
                                       : " is not an archive or is damaged");
  std::fclose(*file);
  return false;
}

static int List(const char* archive) {
  std::FILE* file;
  ArchiveDirectory directory;
  std::string error;
  if (!OpenDirectory(archive, &file, &directory, &error)) return Fail(kTool, error);
  for (uint32_t i = 0; i < directory.count; ++i) {
    const ArchiveEntry& entry = directory.entries[i];
    std::printf("%10u  %s\n", entry.dataSize, DisplayName(ArchiveEntryName(&directory, &entry)).c_str());
  }
  FreeArchiveDirectory(&directory);
  std::fclose(file);
  return 0;
}

static int Extract(const char* archive, const char* folder) {
  std::FILE* file;
  ArchiveDirectory directory;
  std::string error;
  if (!OpenDirectory(archive, &file, &directory, &error)) return Fail(kTool, error);
  MakeFolder(folder);
  std::vector<char> data;
  int failures = 0;
  for (uint32_t i = 0; i < directory.count; ++i) {
    const ArchiveEntry& entry = directory.entries[i];
    const char* name = ArchiveEntryName(&directory, &entry);
    const std::string shown = DisplayName(name);
    std::vector<std::string> parts;
    if (!SplitArchiveName(name, &parts)) {
      Fail(kTool, "skipped the entry " + shown + ": its name leaves the folder");
      ++failures;
      continue;
    }
    const std::string path = SystemPath(folder, parts, parts.size());
    if (path.empty()) {
      Fail(kTool, "skipped the entry " + shown + ": its name has no form on this system");
      ++failures;
      continue;
    }
    for (size_t k = 1; k < parts.size(); ++k) MakeFolder(SystemPath(folder, parts, k));
    data.resize(entry.dataSize);
    if (!SeekFile(file, entry.dataOffset) ||
        std::fread(data.data(), 1, data.size(), file) != data.size()) {
      Fail(kTool, "the data of " + shown + " passes the end of the archive");
      ++failures;
      continue;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out && std::fwrite(data.data(), 1, data.size(), out) == data.size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
      Fail(kTool, "cannot write " + path);
      ++failures;
    }
  }
  FreeArchiveDirectory(&directory);
  std::fclose(file);
  return failures ? 1 : 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "c") == 0) return Make(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "l") == 0) return List(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "x") == 0) return Extract(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: arctool c ARCHIVE FOLDER   make ARCHIVE from every file under FOLDER\n"
               "       arctool l ARCHIVE          list the entries\n"
               "       arctool x ARCHIVE FOLDER   extract every entry into FOLDER\n");
  return 2;
}
