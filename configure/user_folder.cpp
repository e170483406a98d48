/*
 * Finds the user's documents folder through the shell and builds the settings path below it,
 * making the folders on the way.
 */
#include "configure/user_folder.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "configure/save_path.h"
#include "host/text.h"

bool GetDocumentsFolder(char* path) {
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator))) return false;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list))) {
    allocator->Release();
    return false;
  }
  // The shell writes into a local buffer, so path stays unchanged when the conversion fails.
  char found[MAX_PATH] = {};
  const BOOL converted = SHGetPathFromIDListA(list, found);
  // The caller owns the item list and must free it with the shell's allocator, whether or not the
  // conversion worked.
  allocator->Free(list);
  allocator->Release();
  if (converted) CopyText(path, MAX_PATH, found);
  return converted != FALSE;
}

namespace {
// The folder exists as a directory, or has just been made.
bool EnsureFolder(const char* path) {
  return PathIsDirectoryA(path) || CreateDirectoryA(path, nullptr);
}
}  // namespace

bool PrepareUserSettingsPath(const char* documents, const char* product, char* path) {
  if (!documents) {
    CopyText(path, MAX_PATH, "TORVEL");
    return false;
  }
  CopyText(path, MAX_PATH, documents);
  // The order matters: CreateDirectory makes just the last folder of a path, so TORVEL must exist
  // before the product folder is made. The first failure stops the chain and leaves path as built
  // so far.
  return AppendPathPart(path, MAX_PATH, "TORVEL") && EnsureFolder(path) &&
         AppendPathPart(path, MAX_PATH, product) && EnsureFolder(path) &&
         AppendPathPart(path, MAX_PATH, "configure.cfg");
}
