// Paths of the settings tool: the game folder's settings file named after the program, the
// user's folder under My Documents, and the check of the Product name that becomes one of
// its folders. Portable: no Windows header, so these also build and run natively.
#pragma once

#include <cstddef>

// A Product name that can stand as one folder inside the TORVEL folder: not empty, and
// without '\\', '/', ':' or "..", which would lead outside it. Double-byte characters are
// stepped over whole, so a trail byte 0x5C is no separator.
bool IsSafeProduct(const char* product);

// Appends a separator (none when path already ends in one) and name to path, which holds
// size bytes. False, with path unchanged, when the result would not fit.
bool AppendPathPart(char* path, size_t size, const char* name);

// The settings file named after a program: the program's folder and file name with the
// extension (from the last '.' of the file name) replaced by ".cfg". False, with out
// unchanged, when it would not fit in size bytes.
bool SettingsPathOf(const char* program, char* out, size_t size);
