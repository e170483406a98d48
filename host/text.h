// Code page 932 text helpers shared by the whole runtime. Text is Shift_JIS everywhere:
// a lead byte (0x81-0x9F, 0xE0-0xFC) always takes the byte after it, so a trail byte
// that happens to equal '\\', '/' or a letter is never taken for one.
#pragma once

#include <cstdarg>
#include <cstddef>

// True for a Shift_JIS lead byte. This is the one lead-byte test of the runtime; the CRT's
// _mbs* functions follow the CRT's code page instead of the text's and are not used.
inline bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the character at s: 2 for a lead byte followed by a non-zero byte,
// 1 otherwise (a lead byte right before the terminator stands alone), 0 at the terminator.
inline size_t CharLength(const char* s) {
  const unsigned char c = static_cast<unsigned char>(*s);
  if (c == 0) return 0;
  return IsLeadByte(c) && s[1] != 0 ? 2 : 1;
}

// The last occurrence of the single-byte character ch in s, stepping over double-byte
// characters whole; null when there is none.
const char* FindLastChar(const char* s, char ch);
char* FindLastChar(char* s, char ch);

// The last '\\' or '/' of a path, multibyte-aware; null when there is none.
const char* FindLastSeparator(const char* path);
char* FindLastSeparator(char* path);

// True when the last character of s is '\\' or '/' (a trail byte 0x5C does not count).
bool EndsWithSeparator(const char* s);

// The largest length <= max_len that does not cut a double-byte character of s in two.
// s must hold at least max_len bytes or end earlier.
size_t CharBoundary(const char* s, size_t max_len);

// Copies src into dst of size bytes (size >= 1), cut at a character boundary; returns
// the length copied.
size_t CopyText(char* dst, size_t size, const char* src);

// Appends src to the text in dst (of size bytes), cut at a character boundary; returns
// the new length.
size_t AppendText(char* dst, size_t size, const char* src);

// Bounded formatting with the C library's formatter: never writes more than size bytes,
// always terminates (size >= 1), and cuts at a character boundary. Returns the length.
size_t FormatText(char* dst, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
size_t FormatTextV(char* dst, size_t size, const char* format, va_list args);
