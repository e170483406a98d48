// The source reader and preprocessor: source files read whole through the file layer, the
// stack of included files, one source line at a time with its directives, and the
// characters handed to the lexer from the line or from macro texts.
#include <cstring>
#include <string>

#include "host/files/exp_file.h"
#include "host/text.h"
#include "script/compiler/compiler_host.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

IncludeFrame g_includes[kMaxIncludes];
int g_includeDepth;
char g_line[kLineSize];
const char* g_cursor;
int g_char;
MacroFrame g_macros[kMaxMacroDepth];
int g_macroDepth;
int g_lineExpansions;
bool g_directivesEnabled;
bool g_asmMode;
int g_commentDepth;
bool g_rawChars;
int g_trapCounter;
int g_pendingBuiltin;

namespace {

// Every name opened in this unit, the root first, each ended by a NUL. It grows as needed.
std::string g_openedNames;

bool WasOpened(const char* name) {
  for (size_t at = 0; at < g_openedNames.size(); at += std::strlen(&g_openedNames[at]) + 1)
    if (SameNameIgnoringCase(&g_openedNames[at], name)) return true;
  return false;
}

// The next byte of the current file; at the end of an included file reading goes on in
// the file that included it. False at the end of the root file.
bool ReadSourceChar(char* out) {
  for (;;) {
    IncludeFrame& f = g_includes[g_includeDepth];
    if (f.pos < f.size) {
      *out = f.text[f.pos++];
      return true;
    }
    if (g_includeDepth == 0) return false;
    FreeCompilerMemory(f.text);
    f.text = nullptr;
    --g_includeDepth;
  }
}

// Reads the next line into the line buffer: carriage returns dropped, a double-byte
// character kept whole, the line feed kept, NUL-terminated.
void ReadPhysicalLine() {
  g_includes[g_includeDepth].line += 1;
  g_lineExpansions = 0;
  g_cursor = g_line;
  int n = 0;
  char c;
  bool any = false;
  for (;;) {
    // Plain bytes straight from the current file.
    IncludeFrame& f = g_includes[g_includeDepth];
    while (f.pos < f.size) {
      const unsigned char b = static_cast<unsigned char>(f.text[f.pos]);
      if (b == '\r' || b == '\n' || IsLeadByte(b)) break;
      if (n >= kMaxLineBytes) {
        g_line[n] = 0;
        CompileError(ERR_LINE_LENGTH);
      }
      g_line[n++] = static_cast<char>(b);
      ++f.pos;
      any = true;
    }
    g_line[n] = 0;
    if (!ReadSourceChar(&c)) {
      if (!any) CompileError(ERR_EOF);
      break;
    }
    any = true;
    if (c == '\r') continue;
    if (c == '\n') {
      g_line[n++] = '\n';
      break;
    }
    if (n >= kMaxLineBytes) CompileError(ERR_LINE_LENGTH);
    g_line[n++] = c;
    if (IsLeadByte(static_cast<unsigned char>(c))) {
      g_line[n] = 0;
      if (!ReadSourceChar(&c)) CompileError(ERR_EOF);
      if (n >= kMaxLineBytes) CompileError(ERR_LINE_LENGTH);
      g_line[n++] = c;
    }
  }
  g_line[n] = 0;
}

bool StartsWith(const char* p, const char* word) {
  return std::strncmp(p, word, std::strlen(word)) == 0;
}

void EmptyLine() {
  g_line[0] = 0;
  g_cursor = g_line;
}

// #include "name": opens the file unless this unit opened it already.
void IncludeFile(const char* p) {
  if (g_includeDepth + 1 >= kMaxIncludes) CompileError(ERR_INCLUDE_DEPTH);
  // The name must follow on the same line.
  while (*p == ' ' || *p == '\t') ++p;
  g_cursor = p;
  if (*p != '"') CompileError(ERR_INCLUDE_NAME);
  const char* start = ++p;
  while (*p != '"') {
    if (*p == '\n' || *p == 0) {
      g_cursor = p;
      CompileError(ERR_INCLUDE_NAME);
    }
    p += IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
  }
  const std::string name(start, p);
  if (WasOpened(name.c_str())) return;
  // The line after the #include is read in this file again only when the included file
  // ends, without a count of its own; counting it here keeps the line numbers right.
  g_includes[g_includeDepth].line += 1;
  IncludeFrame& f = g_includes[++g_includeDepth];
  f = IncludeFrame{};
  OpenSource(name.c_str());
  EmptyLine();
}

}  // namespace

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (;;) {
    const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (IsLeadByte(x) && a[1]) {
      if (x != y || a[1] != b[1]) return false;
      a += 2;
      b += 2;
      continue;
    }
    const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x;
    const int fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
    if (fx != fy) return false;
    if (x == 0) return true;
    ++a;
    ++b;
  }
}

void ResetSource() {
  g_openedNames.clear();
  for (IncludeFrame& f : g_includes) f = IncludeFrame{};
  g_includeDepth = 0;
  EmptyLine();
  g_char = '\n';
  g_macroDepth = 0;
  g_lineExpansions = 0;
  g_directivesEnabled = true;
  g_asmMode = false;
  g_commentDepth = 0;
  g_rawChars = false;
  g_trapCounter = 0;
  g_pendingBuiltin = -1;
}

void OpenSource(const char* name) {
  IncludeFrame& f = g_includes[g_includeDepth];
  g_openedNames.append(name);
  g_openedNames.push_back('\0');
  const char* folder = ScriptFolder();
  const size_t folder_length = std::strlen(folder);
  const size_t name_length = std::strlen(name);
  // The path names the file in messages even when it is too long to open.
  std::string path = std::string(folder) + name;
  CopyCut(f.path, sizeof f.path, path.c_str());
  if (folder_length + name_length >= kPathSize) CompileError(ERR_OPEN);
  ExpFile* file = OpenExpFile(f.path);
  if (!file) CompileError(ERR_OPEN);
  const uint32_t size = static_cast<uint32_t>(GetExpFileSize(file));
  if (size >= kMaxSourceSize) {
    CloseExpFile(file);
    CompileError(ERR_NO_MEMORY);
  }
  char* text = static_cast<char*>(AllocCompilerMemory(size + 1));
  if (!text) {
    CloseExpFile(file);
    CompileError(ERR_NO_MEMORY);
  }
  uint32_t read = 0;
  if (size > 0 && !ReadExpFile(file, text, static_cast<int32_t>(size), &read)) {
    CloseExpFile(file);
    FreeCompilerMemory(text);
    CompileError(ERR_READ);
  }
  CloseExpFile(file);
  if (read > size) read = size;
  text[read] = '\n';
  f.text = text;
  f.size = read + 1;
  f.pos = 0;
}

void ReadSourceLine() {
  for (;;) {
    ReadPhysicalLine();
    if (g_commentDepth > 0 || !g_directivesEnabled) return;
    if (g_line[0] != '#') {
      if (g_asmMode) continue;  // source lines between #asm and #endasm are dropped
      return;
    }
    const char* p = g_line + 1;
    g_cursor = p;
    if (StartsWith(p, "define")) {
      g_cursor = p + 6;
      DefineMacro();
      EmptyLine();
    } else if (StartsWith(p, "include")) {
      IncludeFile(p + 7);
      EmptyLine();
    } else if (StartsWith(p, "trap")) {
      g_pendingBuiltin = g_trapCounter++;
      g_cursor = p + 4;
      if (!g_asmMode) return;
    } else if (StartsWith(p, "asm")) {
      if (g_asmMode) CompileError(ERR_DIRECTIVE);
      g_asmMode = true;
    } else if (StartsWith(p, "endasm")) {
      if (!g_asmMode) CompileError(ERR_DIRECTIVE);
      g_asmMode = false;
      g_cursor = p + 6;
      return;
    } else if (*p != ' ') {
      CompileError(ERR_DIRECTIVE);
    }
  }
}

int NextChar() {
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(*g_cursor);
    if (c == 0) {
      if (g_macroDepth > 0) {
        const bool join = g_macros[g_macroDepth - 1].join;
        EndMacroExpansion();
        if (join) continue;
        return g_char;
      }
      ReadSourceLine();
      continue;
    }
    if (c == '#' && g_macroDepth > 0 && !g_rawChars && g_cursor[1] == '#' &&
        JoinMacroText())
      continue;
    ++g_cursor;
    g_char = c;
    return c;
  }
}

void SkipBlanks() {
  while (IsBlank(g_char)) NextChar();
}

void FreeSources() {
  for (int i = g_includeDepth; i >= 0; --i) {
    FreeCompilerMemory(g_includes[i].text);
    g_includes[i].text = nullptr;
  }
  g_includeDepth = 0;
  g_macroDepth = 0;
  std::string().swap(g_openedNames);
}

}  // namespace compiler
