// Reading a text value of a settings file.
#pragma once

#include <cstddef>

#include "configure/layer/text_string.h"

// The value of key in section of the settings file at path, at most max_bytes long and
// never cut inside a double-byte character; empty when the file, section or key is missing.
CString ReadProfileText(const char* section, const char* key, size_t max_bytes, const char* path);
