// Macros: #define stores a macro text in the name area; an identifier that names a macro
// makes the lexer read that text instead, with the arguments of a parameter macro
// collected into the argument area and bound to the macros of its parameters ("NAME_0",
// "NAME_1", ...). `##` in a macro text joins a parameter or a macro to the text before it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/text.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

namespace {

void PutNameByte(int c) {
  if (g_nameTop >= kNameAreaSize) CompileError(ERR_NAME_AREA);
  g_work->text[g_nameTop++] = static_cast<char>(c);
}

// True when a backslash at the current character ends the line: the text goes on with the
// next line. The backslash and the line feed are consumed.
bool ContinuesLine() {
  if (g_char != '\\' || *g_cursor != '\n') return false;
  NextChar();  // the line feed
  NextChar();  // the first character of the next line
  return true;
}

// Copies a string or character literal of a macro body verbatim: no parameter is renamed
// inside it. Stops after the closing quote or before the line feed of an unclosed one.
void CopyBodyLiteral() {
  const int quote = g_char;
  PutNameByte(quote);
  NextChar();
  for (;;) {
    if (g_char == '\n') return;
    if (ContinuesLine()) continue;
    const int c = g_char;
    PutNameByte(c);
    NextChar();
    if (c == quote) return;
    if (c == '\\' || IsLeadByte(static_cast<unsigned char>(c))) {
      if (g_char == '\n') return;
      PutNameByte(g_char);
      NextChar();
    }
  }
}

// Copies a comment of a macro body verbatim up to the end of the body's line (a block
// comment up to its end when that comes first).
void CopyBodyComment() {
  const bool block = *g_cursor == '*';
  PutNameByte('/');
  NextChar();
  PutNameByte(g_char);
  NextChar();
  int depth = 1;
  while (g_char != '\n') {
    if (ContinuesLine()) continue;
    const int c = g_char;
    PutNameByte(c);
    NextChar();
    if (IsLeadByte(static_cast<unsigned char>(c))) {
      if (g_char == '\n') return;
      PutNameByte(g_char);
      NextChar();
    } else if (block && c == '/' && g_char == '*') {
      PutNameByte(g_char);
      NextChar();
      ++depth;
    } else if (block && c == '*' && g_char == '/') {
      PutNameByte(g_char);
      NextChar();
      if (--depth == 0) return;
    }
  }
}

std::string ParameterName(const char* macro, int k) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%d", k);
  return std::string(macro) + suffix;
}

// The text of a macro with parameters: read through the line feed (a backslash before a
// line feed continues it); identifiers that name a parameter, compared ignoring case, are
// stored as the name of that parameter's macro.
void ReadParameterBody(const char* macro, const std::vector<std::string>& parameters) {
  for (;;) {
    const int c = g_char;
    if (c == '\n') break;
    if (ContinuesLine()) continue;
    if (IsIdentStart(c)) {
      ReadIdentifier();
      size_t i = 0;
      while (i < parameters.size() && !SameNameIgnoringCase(g_nameBuffer, parameters[i].c_str()))
        ++i;
      const std::string word = i < parameters.size() ? ParameterName(macro, static_cast<int>(i))
                                                     : std::string(g_nameBuffer);
      for (char b : word) PutNameByte(static_cast<unsigned char>(b));
      continue;
    }
    if (c == '"' || c == '\'') {
      CopyBodyLiteral();
      continue;
    }
    if (c == '/' && (*g_cursor == '/' || *g_cursor == '*')) {
      CopyBodyComment();
      continue;
    }
    PutNameByte(c);
    NextChar();
  }
  PutNameByte('\n');
  PutNameByte(0);
}

// Everything the lexer keeps about the current token, kept across a #define that is read
// while the parser still looks at a token.
struct TokenState {
  int32_t token;
  uint32_t value;
  bool isFloat;
  uint32_t stringStart, stringLength;
  SymbolEntry* symbol;
  SymbolEntry* globalSymbol;
  int nameLength;
  uint32_t nameHash;
  int32_t nameSuffix;
  bool joinString;
};

TokenState SaveTokenState() {
  return {g_token,  g_tokenValue,   g_tokenFloat, g_stringStart, g_stringLength, g_symbol,
          g_globalSymbol, g_nameLength, g_nameHash,   g_nameSuffix,  g_joinString};
}

void RestoreTokenState(const TokenState& s) {
  g_token = s.token;
  g_tokenValue = s.value;
  g_tokenFloat = s.isFloat;
  g_stringStart = s.stringStart;
  g_stringLength = s.stringLength;
  g_symbol = s.symbol;
  g_globalSymbol = s.globalSymbol;
  g_nameLength = s.nameLength;
  g_nameHash = s.nameHash;
  g_nameSuffix = s.nameSuffix;
  g_joinString = s.joinString;
}

void PutArgByte(uint32_t* at, int c) {
  if (*at >= kArgAreaEnd) CompileError(ERR_NAME_AREA);
  g_work->text[(*at)++] = static_cast<char>(c);
}

// Copies the current character, and the trail byte of a double-byte character, into the
// argument area.
void CopyArgChar(uint32_t* at) {
  const int c = g_char;
  PutArgByte(at, c);
  NextChar();
  if (IsLeadByte(static_cast<unsigned char>(c))) {
    PutArgByte(at, g_char);
    NextChar();
  }
}

// Copies a literal of an argument verbatim, so that a separator inside it does not split
// the argument; stops after the closing quote or at the line feed of an unclosed one.
void CopyArgLiteral(uint32_t* at) {
  const int quote = g_char;
  CopyArgChar(at);
  while (g_char != '\n') {
    const int c = g_char;
    CopyArgChar(at);
    if (c == quote) return;
    if (c == '\\' && g_char != '\n') CopyArgChar(at);
  }
}

// Copies a comment of an argument verbatim. While a block comment is copied its lines are
// comment text, as for the lexer.
void CopyArgComment(uint32_t* at) {
  const bool block = *g_cursor == '*';
  CopyArgChar(at);
  CopyArgChar(at);
  if (!block) {
    while (g_char != '\n') CopyArgChar(at);
    return;
  }
  g_commentDepth = 1;
  while (g_commentDepth > 0) {
    const int c = g_char;
    CopyArgChar(at);
    if (c == '/' && g_char == '*') {
      CopyArgChar(at);
      ++g_commentDepth;
    } else if (c == '*' && g_char == '/') {
      CopyArgChar(at);
      --g_commentDepth;
    }
  }
}

// One argument: characters up to the separator at parenthesis depth 0, ended by a NUL.
void CollectArgument(uint32_t* at, int separator) {
  int depth = 0;
  for (;;) {
    const int c = g_char;
    if (depth == 0 && c == separator) break;
    if (c == '"' || c == '\'') {
      CopyArgLiteral(at);
    } else if (c == '/' && (*g_cursor == '/' || *g_cursor == '*')) {
      CopyArgComment(at);
    } else if (IsIdentStart(c)) {
      while (IsIdentChar(g_char)) CopyArgChar(at);
    } else {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      CopyArgChar(at);
    }
  }
  PutArgByte(at, 0);
}

SymbolEntry* FindParameterMacro(const SymbolEntry* macro, int k) {
  const std::string name = ParameterName(macro->name, k);
  SymbolEntry* e = ProbeGlobal(name.c_str(), HashName(name.c_str()));
  return e->kind == SYMBOL_MACRO ? e : nullptr;
}

void PushMacroFrame(const MacroFrame& frame) {
  if (g_macroDepth == kMaxMacroDepth || ++g_lineExpansions > kMaxLineExpansions)
    CompileError(ERR_MACRO_DEPTH);
  g_macros[g_macroDepth++] = frame;
}

}  // namespace

void DefineMacro() {
  const TokenState saved_token = SaveTokenState();
  const int saved_state = g_declState;
  g_declState = STATE_FILE;
  g_nameSuffix = 0;
  g_joinString = false;
  g_directivesEnabled = false;
  NextChar();
  // The name is read without expansion, so that a macro's name cannot be defined again.
  g_noExpand = true;
  NextToken();
  g_noExpand = false;
  if (g_token != TOKEN_IDENT || g_symbol->kind != SYMBOL_NEW) CompileError(ERR_DIRECTIVE);
  SymbolEntry* macro = g_symbol;
  macro->kind = SYMBOL_MACRO;
  macro->type = 0;
  if (g_char == '(') {
    std::vector<std::string> parameters;
    NextChar();
    SkipBlanks();
    while (g_char != ')') {
      if (!ReadIdentifier()) CompileError(ERR_SYNTAX);
      parameters.emplace_back(g_nameBuffer);
      const std::string name = ParameterName(macro->name, static_cast<int>(parameters.size()) - 1);
      std::memcpy(g_nameBuffer, name.c_str(), name.size() + 1);
      g_nameHash = HashName(g_nameBuffer);
      if (!FindOrAddGlobal() && g_symbol->kind != SYMBOL_NEW) CompileError(ERR_SYNTAX);
      g_symbol->kind = SYMBOL_MACRO;
      g_symbol->type = 0;
      g_symbol->value = 0;  // the empty text until the macro is invoked
      SkipBlanks();
      if (g_char == ',') NextChar();
      SkipBlanks();
    }
    NextChar();
    macro->type = static_cast<int32_t>(parameters.size());
    macro->value = static_cast<int32_t>(g_nameTop);
    ReadParameterBody(macro->name, parameters);
  } else {
    const uint32_t length = static_cast<uint32_t>(std::strlen(g_cursor));
    macro->value = static_cast<int32_t>(g_nameTop);
    StoreInNameArea(g_cursor, length + 1);
  }
  g_declState = saved_state;
  RestoreTokenState(saved_token);
  g_directivesEnabled = true;
}

void InvokeMacro(SymbolEntry* macro) {
  if (g_macroDepth == kMaxMacroDepth) CompileError(ERR_MACRO_DEPTH);
  MacroFrame frame{};
  frame.argTop = g_argTop;
  const uint32_t args_start = g_argTop;
  const int count = macro->type;
  if (count > 0) {
    // The arguments are collected first and bound afterwards, each binding saved in the
    // frame's part of the argument area, so that a nested invocation of the same macro
    // cannot rebind the arguments of this one.
    uint32_t at = g_argTop;
    SkipBlanks();
    int closer = ';';
    if (g_char == '(') {
      NextChar();
      closer = ')';
    }
    for (int k = 0; k < count; ++k) {
      SkipBlanks();
      const int separator = k + 1 < count ? ',' : closer;
      CollectArgument(&at, separator);
      if (separator != ';') NextChar();
    }
    frame.saves = at;
    uint32_t arg = args_start;
    for (int k = 0; k < count; ++k) {
      const uint32_t arg_start = arg;
      arg += static_cast<uint32_t>(std::strlen(TextAt(arg))) + 1;
      SymbolEntry* parameter = FindParameterMacro(macro, k);
      if (!parameter) continue;
      const int32_t saved[2] = {SymbolIndex(parameter), parameter->value};
      for (int i = 0; i < 8; ++i) PutArgByte(&at, reinterpret_cast<const char*>(saved)[i]);
      parameter->value = static_cast<int32_t>(arg_start);
      ++frame.saveCount;
    }
    g_argTop = at;
  }
  frame.cursor = g_cursor;
  frame.ch = g_char;
  PushMacroFrame(frame);
  g_cursor = TextAt(static_cast<uint32_t>(macro->value));
  NextChar();
}

void EndMacroExpansion() {
  const MacroFrame& f = g_macros[--g_macroDepth];
  for (int i = 0; i < f.saveCount; ++i) {
    int32_t saved[2];
    std::memcpy(saved, TextAt(f.saves + 8 * static_cast<uint32_t>(i)), sizeof saved);
    SymbolAt(saved[0])->value = saved[1];
  }
  g_argTop = f.argTop;
  g_cursor = f.cursor;
  if (!f.join) g_char = f.ch;
}

bool JoinMacroText() {
  const char* p = g_cursor + 2;
  if (!IsIdentStart(static_cast<unsigned char>(*p))) return false;
  char name[kNameBufferSize];
  int n = 0;
  while (*p && IsIdentChar(static_cast<unsigned char>(*p))) {
    const int length = IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
    for (int i = 0; i < length; ++i, ++p)
      if (n < kMaxNameBytes) name[n++] = *p;
  }
  name[n] = 0;
  const SymbolEntry* e = ProbeGlobal(name, HashName(name));
  if (e->kind != SYMBOL_MACRO) return false;
  if (e->type > 0) CompileError(ERR_DIRECTIVE);
  if (p[0] == '#' && p[1] == '#') p += 2;
  MacroFrame frame{};
  frame.cursor = p;
  frame.argTop = g_argTop;
  frame.join = true;
  PushMacroFrame(frame);
  g_cursor = TextAt(static_cast<uint32_t>(e->value));
  return true;
}

}  // namespace compiler
