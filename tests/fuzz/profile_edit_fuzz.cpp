// Changes keys in arbitrary profile text. The first byte picks the change; the rest is the
// text. Setting a key twice must give the text of setting it once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/profile_edit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kSections[] = {"General", "window", "A"};
  static const char* const kKeys[] = {"Title", "x", nullptr, "WindowLeft"};
  static const char* const kValues[] = {"1", "", nullptr, "a longer value"};
  const unsigned pick = data[0];
  const char* section = kSections[pick % 3];
  const char* key = kKeys[pick / 3 % 4];
  const char* value = kValues[pick / 12 % 4];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  EditProfileText(&text, section, key, value);
  if (key && value) {
    const std::string once = text;
    EditProfileText(&text, section, key, value);
    if (text != once) __builtin_trap();
  }
  return 0;
}
