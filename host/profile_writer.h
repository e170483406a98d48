// Writing private-profile files (configure.cfg and the files of the ini_ builtins) without
// ever leaving one cut short: the changes are made to the file's text in memory, the new
// text goes to a file beside it, and that file replaces the old one only when every byte
// of it was written. Reading stays with the platform's profile functions.
#pragma once

#include <cstddef>

struct ProfileChange {
  const char* section;
  const char* key;    // null: the section is removed
  const char* value;  // null: the key is removed
};

// Applies the changes, in order, to the file (a name without a folder lies in the Windows
// folder, as for the platform's profile functions; a missing file is created). 1 when the
// file now holds them all; 0 when it could not be read or replaced, and it is then exactly
// as it was. A null file or a change without a section gives 0 and writes nothing.
int WriteProfileChanges(const char* file, const ProfileChange* changes, size_t count);
