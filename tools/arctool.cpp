// arctool: makes the ".bin" archives that the runtime reads in place of a folder, lists
// and extracts them. The archive of the folder data is data.bin; an entry's name is the
// file's path below that folder (img\a.bmp for data\img\a.bmp).
//   arctool c ARCHIVE FOLDER   make ARCHIVE from every file under FOLDER
//   arctool l ARCHIVE          list the entries: size and name
//   arctool x ARCHIVE FOLDER   extract every entry into FOLDER
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/files/archive_builder.h"
#include "host/files/archive_format.h"
#include "host/text.h"
#include "tool_support.h"

static const char kTool[] = "arctool";

// Every file under folder, with its name relative to root.
static bool ListFolder(const std::string& root, const std::string& relative,
                       std::vector<ArchiveItem>* items, std::string* error) {
  const std::string folder = relative.empty() ? root : root + "\\" + relative;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    *error = "cannot read the folder " + folder;
    return false;
  }
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = ListFolder(root, path, items, error);
    } else if (found.nFileSizeHigh != 0) {
      *error = path + " is larger than 4 GiB";
      ok = false;
    } else {
      items->push_back(ArchiveItem{path, found.nFileSizeLow});
    }
  } while (ok && FindNextFileA(find, &found));
  FindClose(find);
  return ok;
}

static std::string FullPath(const std::string& path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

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

static int Make(const char* archive, const char* folder) {
  std::vector<ArchiveItem> items;
  std::string error;
  if (!ListFolder(folder, "", &items, &error)) return Fail(kTool, error);
  // The archive may be made inside the folder it packs: leave an old one out.
  const std::string archive_path = FullPath(archive);
  for (size_t i = 0; i < items.size(); ++i) {
    if (CompareArchiveNames(FullPath(std::string(folder) + "\\" + items[i].name).c_str(),
                            archive_path.c_str()) == 0) {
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
    ok = CopyInto(out, std::string(folder) + "\\" + items[i].name, items[i].size);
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
  _fseeki64(*file, 0, SEEK_END);
  const int64_t size = _ftelli64(*file);
  _fseeki64(*file, 0, SEEK_SET);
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
    std::printf("%10u  %s\n", entry.dataSize, ArchiveEntryName(&directory, &entry));
  }
  FreeArchiveDirectory(&directory);
  std::fclose(file);
  return 0;
}

// The folders of an entry name, each a prefix that ends before a separator. A name that
// could leave the target folder (absolute, a drive, an empty or ".." part) is refused.
static bool SplitEntryName(const char* name, std::vector<std::string>* folders) {
  std::string part, path;
  for (const char* p = name;; p += CharLength(p)) {
    const size_t n = CharLength(p);
    const bool separator = n == 1 && (*p == '\\' || *p == '/');
    if (n == 0 || separator) {
      if (part.empty() || part == "." || part == "..") return false;
      if (n == 0) return true;
      path += part;
      folders->push_back(path);
      path += '\\';
      part.clear();
    } else {
      if (n == 1 && *p == ':') return false;
      part.append(p, n);
    }
  }
}

static int Extract(const char* archive, const char* folder) {
  std::FILE* file;
  ArchiveDirectory directory;
  std::string error;
  if (!OpenDirectory(archive, &file, &directory, &error)) return Fail(kTool, error);
  CreateDirectoryA(folder, nullptr);
  std::vector<char> data;
  int failures = 0;
  for (uint32_t i = 0; i < directory.count; ++i) {
    const ArchiveEntry& entry = directory.entries[i];
    const char* name = ArchiveEntryName(&directory, &entry);
    std::vector<std::string> folders;
    if (!SplitEntryName(name, &folders)) {
      Fail(kTool, std::string("skipped the entry ") + name + ": its name leaves the folder");
      ++failures;
      continue;
    }
    for (const std::string& sub : folders) CreateDirectoryA((std::string(folder) + "\\" + sub).c_str(), nullptr);
    data.resize(entry.dataSize);
    if (_fseeki64(file, entry.dataOffset, SEEK_SET) != 0 ||
        std::fread(data.data(), 1, data.size(), file) != data.size()) {
      Fail(kTool, std::string("the data of ") + name + " passes the end of the archive");
      ++failures;
      continue;
    }
    const std::string path = std::string(folder) + "\\" + name;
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
