// String builtins. Text is Shift_JIS: the routines marked multibyte take a lead byte and its
// trail byte as one character, so they never split, match or change half a character. A
// lead byte right before the terminator is a character of its own, and no scan steps past
// the terminator. A null text is refused: a builtin that would write or return through it
// gives 0 and changes nothing, lengths and spans count 0, and comparisons order it before
// every text.
#include <cstdlib>
#include <cstring>

#include "host/text.h"
#include "script/builtins/builtin.h"
#include "script/vm/thread_slots.h"

namespace {
// Where each script thread's strtok goes on; null when it has no text, as for a new thread.
SlotState<char*> g_tokenNext;
void ForgetTokens(int slot) { g_tokenNext[slot] = nullptr; }
const bool kForgetsTokens = AddSlotStartedHook(ForgetTokens);

int32_t Address(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

// strlen, strcpy and strcat as plain byte loops: the texts of scripts are short, and the
// call into the C library costs more than walking them.
size_t TextLength(const char* text) {
  const char* end = text;
  while (*end) ++end;
  return static_cast<size_t>(end - text);
}

// One index into both texts: a load, a store and the test per byte.
void CopyText(char* dst, const char* src) {
  for (size_t i = 0;; ++i) {
    const char c = src[i];
    dst[i] = c;
    if (c == 0) return;
  }
}

// The code of the character at s of n bytes: lead << 8 | trail, or the byte.
uint32_t CharCode(const char* s, size_t n) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
  return n == 2 ? (uint32_t{u[0]} << 8 | u[1]) : u[0];
}

uint32_t FoldCase(uint32_t code) { return code >= 'A' && code <= 'Z' ? code + 32 : code; }

// True when the character at s (n bytes) is one of the characters of set.
bool InSet(const char* s, size_t n, const char* set) {
  const uint32_t code = CharCode(s, n);
  for (size_t m; (m = CharLength(set)) != 0; set += m)
    if (CharCode(set, m) == code) return true;
  return false;
}

// Length of the leading run of characters that are (want = true) or are not in set.
size_t SpanOf(const char* text, const char* set, bool want) {
  if (!text || !set) return 0;
  const char* s = text;
  for (size_t n; (n = CharLength(s)) != 0 && InSet(s, n, set) == want; s += n) {
  }
  return static_cast<size_t>(s - text);
}

// The comparison from a and b on, both at the start of a character.
__attribute__((noinline)) int CompareCharacters(const char* a, const char* b, bool fold) {
  for (;;) {
    const size_t na = CharLength(a), nb = CharLength(b);
    uint32_t ca = CharCode(a, na), cb = CharCode(b, nb);
    if (fold) {
      ca = FoldCase(ca);
      cb = FoldCase(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (na == 0) return 0;
    a += na;
    b += nb;
  }
}

// Bytes below 0x80 are whole characters (no lead byte is among them): a run of equal ones
// is stepped over a byte at a time, and two that differ order the texts as their
// characters do (with case folding they may still compare equal). Anything else goes on
// in the general comparison, both texts at the start of a character.
template <bool kFold>
int Compare(const char* a, const char* b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  const unsigned char* u = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* v = reinterpret_cast<const unsigned char*>(b);
  while (*u == *v && static_cast<signed char>(*u) > 0) {
    ++u;
    ++v;
  }
  const uint32_t cu = *u, cv = *v;
  if (!kFold && (cu | cv) < 0x80) return cu == cv ? 0 : cu < cv ? -1 : 1;
  return CompareCharacters(reinterpret_cast<const char*>(u), reinterpret_cast<const char*>(v), kFold);
}

// Changes the single-byte letters from..to by delta; trail bytes stay as they are.
void ChangeCase(char* text, char from, char to, int delta) {
  if (!text) return;
  for (size_t n; (n = CharLength(text)) != 0; text += n)
    if (n == 1 && *text >= from && *text <= to) *text = static_cast<char>(*text + delta);
}

// The next token of *next (or of text when given), as strtok with its state in *next.
char* NextToken(char* text, const char* delimiters, char** next) {
  char* s = text ? text : *next;
  *next = nullptr;
  if (!s) return nullptr;
  size_t n;
  while ((n = CharLength(s)) != 0 && InSet(s, n, delimiters)) s += n;
  if (n == 0) return nullptr;
  char* token = s;
  while ((n = CharLength(s)) != 0 && !InSet(s, n, delimiters)) s += n;
  if (n != 0) {
    std::memset(s, 0, n);
    *next = s + n;
  }
  return token;
}
}  // namespace

int32_t Builtin_strlen(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  return text ? static_cast<int32_t>(TextLength(text)) : 0;
}

int32_t Builtin_strclen(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  if (!text) return 0;
  int32_t count = 0;
  for (const char* s = text; size_t n = CharLength(s); s += n) ++count;
  return count;
}

int32_t Builtin_strcpy(uint32_t* args) {
  char* dst = ArgPtr(args, 0);
  const char* src = ArgPtr(args, 1);
  if (!dst || !src) return 0;
  CopyText(dst, src);
  return Address(dst);
}

// Copies whole characters while they fit in n bytes, then fills the rest of the n bytes
// with zeros (a character cut by n is not copied).
int32_t Builtin_strncpy(uint32_t* args) {
  char* dst = ArgPtr(args, 0);
  const char* src = ArgPtr(args, 1);
  const size_t limit = ArgWord(args, 2);
  if (!dst || !src) return 0;
  size_t i = 0;
  for (size_t n; (n = CharLength(src + i)) != 0 && n <= limit - i; i += n)
    std::memcpy(dst + i, src + i, n);
  std::memset(dst + i, 0, limit - i);
  return Address(dst);
}

int32_t Builtin_strcat(uint32_t* args) {
  char* dst = ArgPtr(args, 0);
  const char* src = ArgPtr(args, 1);
  if (!dst || !src) return 0;
  CopyText(dst + TextLength(dst), src);
  return Address(dst);
}

int32_t Builtin_strcmp(uint32_t* args) { return Compare<false>(ArgPtr(args, 0), ArgPtr(args, 1)); }

int32_t Builtin_strcmpi(uint32_t* args) { return Compare<true>(ArgPtr(args, 0), ArgPtr(args, 1)); }

int32_t Builtin_strlwr(uint32_t* args) {
  char* text = ArgPtr(args, 0);
  ChangeCase(text, 'A', 'Z', 'a' - 'A');
  return Address(text);
}

int32_t Builtin_strupr(uint32_t* args) {
  char* text = ArgPtr(args, 0);
  ChangeCase(text, 'a', 'z', 'A' - 'a');
  return Address(text);
}

// A two-byte character is looked for by its 16-bit code; 0 finds the terminator.
int32_t Builtin_strchr(uint32_t* args) {
  const char* s = ArgPtr(args, 0);
  const uint32_t code = ArgWord(args, 1);
  if (!s) return 0;
  for (size_t n;; s += n) {
    n = CharLength(s);
    if (CharCode(s, n) == code) return Address(s);
    if (n == 0) return 0;
  }
}

int32_t Builtin_strtok(uint32_t* args) {
  const char* delimiters = ArgPtr(args, 1);
  if (!delimiters) return 0;
  return Address(NextToken(ArgPtr(args, 0), delimiters, &g_tokenNext.Current()));
}

int32_t Builtin_strcspn(uint32_t* args) {
  return static_cast<int32_t>(SpanOf(ArgPtr(args, 0), ArgPtr(args, 1), false));
}

int32_t Builtin_strspn(uint32_t* args) {
  return static_cast<int32_t>(SpanOf(ArgPtr(args, 0), ArgPtr(args, 1), true));
}

// A match starts and ends on character boundaries of the text.
int32_t Builtin_strstr(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  const char* pattern = ArgPtr(args, 1);
  if (!text || !pattern) return 0;
  const size_t length = std::strlen(pattern);
  for (const char* s = text;; s += CharLength(s)) {
    if (std::strncmp(s, pattern, length) == 0 && CharBoundary(s, length) == length)
      return Address(s);
    if (*s == 0) return 0;
  }
}

int32_t Builtin_strpbrk(uint32_t* args) {
  const char* s = ArgPtr(args, 0);
  const char* set = ArgPtr(args, 1);
  if (!s || !set) return 0;
  s += SpanOf(s, set, false);
  return *s ? Address(s) : 0;
}

int32_t Builtin_strdup(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  if (!text) return 0;
  const size_t size = std::strlen(text) + 1;
  void* block = std::malloc(size);
  if (block) std::memcpy(block, text, size);
  return Address(block);
}

// At most n bytes (not characters), always terminated.
int32_t Builtin_strndup(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  if (!text) return 0;
  const size_t length = strnlen(text, ArgWord(args, 1));
  char* block = static_cast<char*>(std::malloc(length + 1));
  if (!block) return 0;
  std::memcpy(block, text, length);
  block[length] = 0;
  return Address(block);
}

// The conversions of a null text give 0 and leave the end address as it is.
int32_t Builtin_strtol(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  return text ? std::strtol(text, ArgPtr<char*>(args, 1), ArgInt(args, 2)) : 0;
}

int32_t Builtin_strtoul(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  return text ? static_cast<int32_t>(std::strtoul(text, ArgPtr<char*>(args, 1), ArgInt(args, 2))) : 0;
}

// Converted as a double, then rounded to the nearest float.
int32_t Builtin_strtof(uint32_t* args) {
  const char* text = ArgPtr(args, 0);
  return text ? FloatResult(static_cast<float>(std::strtod(text, ArgPtr<char*>(args, 1)))) : 0;
}
