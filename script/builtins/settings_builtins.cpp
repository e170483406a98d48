// The ini_ builtins: keys of private-profile files; a null file is the last file of the
// settings chain. Reads are the platform's; writes never leave a file cut short.
#include <windows.h>

#include "host/profile_writer.h"
#include "host/settings.h"
#include "host/text.h"
#include "script/builtins/builtin.h"

namespace {
const char* SettingsFile(const uint32_t* args, int k) {
  const char* file = ArgPtr(args, k);
  return file ? file : g_settingsPath;
}
}  // namespace

int32_t Builtin_ini_seti(uint32_t* args) {
  char text[16];
  FormatText(text, sizeof text, "%d", static_cast<int>(ArgInt(args, 2)));
  const ProfileChange change{ArgPtr(args, 0), ArgPtr(args, 1), text};
  return WriteProfileChanges(SettingsFile(args, 3), &change, 1);
}

int32_t Builtin_ini_sets(uint32_t* args) {
  const ProfileChange change{ArgPtr(args, 0), ArgPtr(args, 1), ArgPtr(args, 2)};
  return WriteProfileChanges(SettingsFile(args, 3), &change, 1);
}

int32_t Builtin_ini_geti(uint32_t* args) {
  return static_cast<int32_t>(
      GetPrivateProfileIntA(ArgPtr(args, 0), ArgPtr(args, 1), ArgInt(args, 2), SettingsFile(args, 3)));
}

int32_t Builtin_ini_gets(uint32_t* args) {
  return static_cast<int32_t>(GetPrivateProfileStringA(ArgPtr(args, 0), ArgPtr(args, 1), ArgPtr(args, 2),
                                                       ArgPtr(args, 3), ArgWord(args, 4),
                                                       SettingsFile(args, 5)));
}
