// Script text formatted with the C runtime's formatter (sprintf, log_out) takes its format
// from script data, so the format must not be able to write memory or to read past the
// caller's arguments. This prepares a format and its argument words for the formatter.
#pragma once

#include <cstddef>
#include <cstdint>

struct GuardedFormat {
  const char* format;     // the format with every %n conversion refused
  const uint32_t* words;  // the caller's argument words, followed by zeros
};

// Every %n conversion (which stores a count through an argument word) becomes conversions
// that consume the same words and print nothing; only count words are taken from args,
// and the words after them read as 0, as many as the format could consume. Returns false
// when memory for the copies is short. Release with FreeGuardedFormat.
bool PrepareGuardedFormat(const char* format, const uint32_t* args, size_t count, GuardedFormat* out);
void FreeGuardedFormat(GuardedFormat* guarded);
