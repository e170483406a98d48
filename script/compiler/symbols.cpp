// The symbol tables: 7168 global and 1024 local entries in the work block, hashed with
// linear probing, and the name area that holds their names.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "script/compiler/compiler_internal.h"

namespace compiler {

// Names are found by hashing to a start slot and stepping forward to a match or an empty entry,
// which the lookups then fill. A global entry's name is stored in the name area; a local entry
// shares its global's name pointer, so the global comes first. InitSymbols must run before any
// lookup, with g_work already set, as it empties the entries and resets the area tops. Local
// entries are dropped together, while the names stay.
WorkBlock* g_work;
uint32_t g_nameTop;
uint32_t g_argTop;
uint8_t g_charClass[256];

namespace {

// The local entries taken since the local table was last cleared.
std::vector<int> g_usedLocals;

void BuildCharClasses() {
  std::memset(g_charClass, 0, sizeof g_charClass);
  for (int c : {' ', '\t', '\r', '\n'}) g_charClass[c] = CHAR_BLANK;
  for (int c = '0'; c <= '9'; ++c) g_charClass[c] = CHAR_DIGIT | CHAR_HEX;
  for (int c = 'a'; c <= 'z'; ++c) g_charClass[c] = CHAR_LOWER | CHAR_IDENT;
  for (int c = 'A'; c <= 'Z'; ++c) g_charClass[c] = CHAR_UPPER | CHAR_IDENT;
  // ORed in after the letter loops, whose plain assignment would wipe the bit: 'b' ends as lower,
  // identifier and hex.
  for (int c = 'a'; c <= 'f'; ++c) g_charClass[c] |= CHAR_HEX;
  for (int c = 'A'; c <= 'F'; ++c) g_charClass[c] |= CHAR_HEX;
  g_charClass[static_cast<int>('_')] = CHAR_IDENT;
  for (int c = 0x81; c <= 0x9F; ++c) g_charClass[c] = CHAR_LEAD;
  for (int c = 0xE0; c <= 0xFC; ++c) g_charClass[c] = CHAR_LEAD;
}

}  // namespace

void InitSymbols() {
  BuildCharClasses();
  for (int i = 0; i < kSymbolCount; ++i) g_work->symbols[i].kind = SYMBOL_EMPTY;
  g_usedLocals.clear();
  // Offset 0 of the name area is an empty text: the text of a macro before it is bound.
  g_nameTop = 1;
  g_argTop = kArgAreaStart;
}

// Bytes are sign-extended before the XOR, so 0x81 enters as 0xFFFFFF81. For "ab" the hash is 97,
// then 97 * 7 = 679, XOR 98 = 709.
uint32_t HashName(const char* name) {
  uint32_t h = 0;
  for (; *name; ++name) h = (h * 7) ^ static_cast<uint32_t>(static_cast<int8_t>(*name));
  return h;
}

uint32_t StoreInNameArea(const char* bytes, uint32_t count) {
  // Compares with the room left, because g_nameTop + count could wrap for a huge count.
  if (count > kNameAreaSize - g_nameTop) CompileError(ERR_NAME_AREA);
  const uint32_t at = g_nameTop;
  std::memcpy(g_work->text + at, bytes, count);
  g_nameTop += count;
  return at;
}

SymbolEntry* ProbeGlobal(const char* name, uint32_t hash) {
  const int start = static_cast<int>(hash % kGlobalSymbols);
  int i = start;
  do {
    SymbolEntry* e = &g_work->symbols[i];
    if (e->kind == SYMBOL_EMPTY || std::strcmp(e->name, name) == 0) return e;
    i = i + 1 == kGlobalSymbols ? 0 : i + 1;
  } while (i != start);
  CompileError(ERR_GLOBAL_SYMBOLS);
}

void EnterName(SymbolEntry* e, const char* name) {
  const uint32_t at = StoreInNameArea(name, static_cast<uint32_t>(std::strlen(name)) + 1);
  e->name = g_work->text + at;
  e->kind = SYMBOL_NEW;
  e->type = 0;
  e->value = 0;
}

SymbolEntry* LookupGlobal() {
  SymbolEntry* e = ProbeGlobal(g_nameBuffer, g_nameHash);
  if (e->kind == SYMBOL_EMPTY) EnterName(e, g_nameBuffer);
  return e;
}

bool FindOrAddGlobal() {
  SymbolEntry* e = ProbeGlobal(g_nameBuffer, g_nameHash);
  const bool fresh = e->kind == SYMBOL_EMPTY;
  if (fresh) EnterName(e, g_nameBuffer);
  g_symbol = g_globalSymbol = e;
  return fresh;
}

SymbolEntry* LookupLocal(SymbolEntry* global, uint32_t hash) {
  // The mask works as a remainder only while kLocalSymbols is a power of two. Hash 709 starts at
  // 7168 + 709 = 7877.
  const int start = kGlobalSymbols + static_cast<int>(hash & (kLocalSymbols - 1));
  int i = start;
  do {
    SymbolEntry* e = &g_work->symbols[i];
    if (e->kind == SYMBOL_EMPTY) {
      g_usedLocals.push_back(i);
      e->name = global->name;
      e->kind = SYMBOL_NEW;
      e->type = 0;
      e->value = 0;
      return e;
    }
    if (std::strcmp(e->name, global->name) == 0) return e;
    i = i + 1 == kSymbolCount ? kGlobalSymbols : i + 1;
  } while (i != start);
  CompileError(ERR_LOCAL_SYMBOLS);
}

SymbolEntry* AddKeyword(const char* name, int32_t code) {
  SymbolEntry* e = ProbeGlobal(name, HashName(name));
  if (e->kind == SYMBOL_EMPTY) EnterName(e, name);
  e->kind = SYMBOL_KEYWORD;
  e->value = code;
  return e;
}

void ClearLocalSymbols() {
  // Emptying all used entries at once keeps probing correct: a single one emptied inside a run
  // would hide the entries behind it.
  for (int i : g_usedLocals) g_work->symbols[i].kind = SYMBOL_EMPTY;
  g_usedLocals.clear();
}

bool IsLocalEntry(const SymbolEntry* e) { return SymbolIndex(e) >= kGlobalSymbols; }

}  // namespace compiler
