// The settings tool's paths over any bytes: a Product name as the game folder's settings
// give it, joined to a folder of any length in a buffer of any size. Buffers are allocated
// to the byte, so that ASan sees any overrun.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "configure/save_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t buffer_size = 1 + data[0];  // 1..256
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = rest.find('\0');
  const std::string folder = rest.substr(0, split);
  const std::string name = split == std::string::npos ? "" : rest.substr(split + 1);

  IsSafeProduct(name.c_str());

  char* path = static_cast<char*>(std::malloc(buffer_size));
  const size_t kept = std::min(folder.size(), buffer_size - 1);
  std::memcpy(path, folder.data(), kept);
  path[kept] = 0;
  const std::string before = path;
  if (AppendPathPart(path, buffer_size, name.c_str())) {
    if (std::strlen(path) >= buffer_size || std::strncmp(path, before.c_str(), before.size()) != 0)
      std::abort();
  } else if (before != path) {
    std::abort();
  }
  SettingsPathOf(before.c_str(), path, buffer_size);
  std::free(path);
  return 0;
}
