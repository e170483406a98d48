/*
 * Connects the tools to the system they run on: stdio files become byte streams, folders become
 * lists of archive items, and archive names become system paths. Listing walks a folder
 * recursively and joins names with '\'; the way back is SplitArchiveName, which rejects unsuitable
 * names, then SystemPath, which joins the parts under a folder. The file system half exists twice,
 * chosen by _WIN32: the Windows one passes name bytes through unchanged, the other converts
 * between UTF-8 and code page 932.
 */
#include "tool_support.h"

#include <cstdarg>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#endif

#include "host/error_message.h"
#include "host/files/archive_format.h"
#include "host/text.h"

// The cores report their failures through the runtime's message routine; a tool prints
// them instead.
int ShowErrorMessage(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  // The level is not used: messages of every level are printed alike, and the result is always 0.
  return 0;
}

static int32_t ReadFileSource(void* context, void* buffer, int32_t count) {
  std::FILE* file = static_cast<std::FILE*>(context);
  const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), file);
  // Bytes that arrived before an error are still delivered; -1 is returned only when the call got
  // nothing. A result of 0 without an error is the end of the file.
  if (n == 0 && std::ferror(file)) return -1;
  return static_cast<int32_t>(n);
}

// A short write counts as failure. Success only means that stdio took the bytes, so the caller
// must still check fclose.
static int WriteFileSink(void* context, const void* data, int32_t count) {
  return std::fwrite(data, 1, static_cast<size_t>(count), static_cast<std::FILE*>(context)) ==
         static_cast<size_t>(count);
}

// The stream borrows the FILE: the caller keeps it open while the stream is in use and closes it
// afterwards.
ByteSource MakeFileSource(std::FILE* file) { return ByteSource{ReadFileSource, file}; }
ByteSink MakeFileSink(std::FILE* file) { return ByteSink{WriteFileSink, file}; }

bool ReadWholeFile(const char* path, std::string* data) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  data->clear();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data->append(chunk, n);
  // fread returns 0 both at the end and on an error, and only ferror tells them apart. It must be
  // asked before fclose; after a failure, data holds what was read so far.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

int Fail(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 1;
}

bool SplitArchiveName(const char* name, std::vector<std::string>* parts) {
  parts->clear();
  std::string part;
  // Stepping by whole characters matters because the second byte of a code page 932 character can
  // equal '\'.
  for (const char* p = name;; p += CharLength(p)) {
    const size_t n = CharLength(p);
    // The terminator, where the length is 0, ends a part just as a separator does, so the last
    // part gets the same checks. "bgm\a.ogg" gives "bgm" and "a.ogg"; "bgm\" fails on its empty
    // last part, with "bgm" already in parts.
    if (n == 0 || (n == 1 && (*p == '\\' || *p == '/'))) {
      if (part.empty() || part == "." || part == "..") return false;
      parts->push_back(part);
      if (n == 0) return true;
      part.clear();
    } else {
      if (n == 1 && *p == ':') return false;
      part.append(p, n);
    }
  }
}

#ifdef _WIN32

// Windows names its files in the system's code page, which is the archives' on the systems
// the games are made for.

static bool ListUnder(const std::string& root, const std::string& relative,
                      std::vector<ArchiveItem>* items, std::string* error) {
  // root stays fixed while relative grows with the depth: with root "game" and relative "bgm", the
  // folder "game\bgm" is searched and its file "a.ogg" is listed as "bgm\a.ogg".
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
    // In a do-while loop, continue jumps to the condition, so FindNextFileA still advances.
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = ListUnder(root, path, items, error);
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

bool ListFolderFiles(const std::string& folder, std::vector<ArchiveItem>* items,
                     std::string* error) {
  return ListUnder(folder, "", items, error);
}

std::string SystemPath(const std::string& folder, const std::vector<std::string>& parts,
                       size_t count) {
  std::string path = folder;
  // Joins only the first count parts, so a smaller count gives a parent folder and 0 the folder
  // itself. count must not exceed parts.size().
  for (size_t i = 0; i < count; ++i) path += "\\" + parts[i];
  return path;
}

std::string DisplayName(const char* name) { return name; }

static std::string FullPath(const std::string& path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // On success the result is the length without the terminator; for a buffer that is too small it
  // is the size needed, and 0 is a failure. The last two fall back to the path as given.
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

bool SameFile(const std::string& a, const std::string& b) {
  return CompareArchiveNames(FullPath(a).c_str(), FullPath(b).c_str()) == 0;
}

void MakeFolder(const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); }

int64_t FileSize(std::FILE* file) {
  // The position is saved and restored, so a caller in the middle of reading is not disturbed.
  const int64_t at = _ftelli64(file);
  _fseeki64(file, 0, SEEK_END);
  const int64_t size = _ftelli64(file);
  _fseeki64(file, at, SEEK_SET);
  return size;
}

bool SeekFile(std::FILE* file, uint64_t offset) {
  return _fseeki64(file, static_cast<int64_t>(offset), SEEK_SET) == 0;
}

#else

// The build machine names its files in UTF-8.

// The text converted between UTF-8 and code page 932; false when a character has no form
// in the other one (or the text is not valid in its own).
static bool Convert(const char* to, const char* from, const std::string& text, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = text;
  // Converted text can grow: a two-byte kana becomes three bytes in UTF-8. For it the buffer has 2
  // * 4 + 4 = 12 bytes, dst_left ends at 9, and the resize below keeps 3.
  out->assign(in.size() * 4 + 4, '\0');
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = out->data();
  size_t dst_left = out->size();
  // The second call, without input, writes out anything the converter still holds back.
  const bool ok = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1) &&
                  iconv(cd, nullptr, nullptr, &dst, &dst_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  out->resize(out->size() - dst_left);
  return ok;
}

static bool ListUnder(const std::string& root, const std::string& relative,
                      const std::string& archive_prefix, std::vector<ArchiveItem>* items,
                      std::string* error) {
  // Two names are carried down side by side: relative, in UTF-8 with '/', opens files, while
  // archive_prefix, in code page 932 and ending in '\', names the items.
  const std::string folder = relative.empty() ? root : root + "/" + relative;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    *error = "cannot read the folder " + folder;
    return false;
  }
  bool ok = true;
  while (ok) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "/" + name;
    std::string archive_name;
    if (!Convert("CP932", "UTF-8", name, &archive_name)) {
      *error = path + ": the name has no form in code page 932, which the archives use";
      ok = false;
      break;
    }
    archive_name = archive_prefix + archive_name;
    struct stat info;
    // stat follows symbolic links, so a link to a file is listed as that file, and a broken link
    // ends the listing with an error.
    if (stat((root + "/" + path).c_str(), &info) != 0) {
      *error = "cannot read " + path;
      ok = false;
    } else if (S_ISDIR(info.st_mode)) {
      ok = ListUnder(root, path, archive_name + "\\", items, error);
    } else if (!S_ISREG(info.st_mode)) {
      continue;  // devices, sockets and pipes are no game data
    } else if (info.st_size > static_cast<off_t>(UINT32_MAX)) {
      *error = path + " is larger than 4 GiB";
      ok = false;
    } else {
      items->push_back(ArchiveItem{archive_name, static_cast<uint32_t>(info.st_size)});
    }
  }
  closedir(dir);
  return ok;
}

bool ListFolderFiles(const std::string& folder, std::vector<ArchiveItem>* items,
                     std::string* error) {
  return ListUnder(folder, "", "", items, error);
}

std::string SystemPath(const std::string& folder, const std::vector<std::string>& parts,
                       size_t count) {
  std::string path = folder;
  for (size_t i = 0; i < count; ++i) {
    std::string part;
    // Callers must check for the empty result before using it as a path.
    if (!Convert("UTF-8", "CP932", parts[i], &part)) return "";
    path += "/" + part;
  }
  return path;
}

std::string DisplayName(const char* name) {
  std::string shown;
  return Convert("UTF-8", "CP932", name, &shown) ? shown : name;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  // Comparing device and inode also matches files reached through links or different spellings; a
  // path that does not exist matches nothing.
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// Makes one level only, so parents must be made first. The result is ignored, which lets an
// existing folder pass.
void MakeFolder(const std::string& path) { mkdir(path.c_str(), 0777); }

int64_t FileSize(std::FILE* file) {
  const off_t at = ftello(file);
  fseeko(file, 0, SEEK_END);
  const off_t size = ftello(file);
  fseeko(file, at, SEEK_SET);
  return size;
}

bool SeekFile(std::FILE* file, uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

#endif
