// Formatting of script-visible text with the C runtime's own formatter (msvcrt), as the
// platform formats it: MinGW's C++ headers switch printf to MinGW's formatter, whose float
// and size-prefix output differs, so script text never goes through printf directly.
#pragma once

#include <cstddef>
#include <cstdint>

// Formats into dst of size bytes (size >= 1), cut to size - 1 bytes when longer. The
// argument words lie as a script pushed them: 32 bits each at rising addresses, so a
// conversion that takes 64 bits (%f of a double, %I64d) consumes two words. Only count
// words are read; conversions past them see 0 (a text there is "(null)"), and %n stores
// nothing, consuming its word. A null format gives the empty text. Returns the length
// written.
size_t FormatScriptText(char* dst, size_t size, const char* format, const uint32_t* args,
                        size_t count);
