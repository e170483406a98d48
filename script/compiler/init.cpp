// The start and the end of a pass: the work block, the keywords, `main` and the first
// line of the root file; and everything released again.
#include "script/compiler/compiler_host.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

namespace {

struct Keyword {
  const char* name;
  int32_t code;
};

// In this order: the order decides where colliding names land in the table.
constexpr Keyword kKeywords[] = {
    {"long", TOKEN_LONG},       {"short", TOKEN_SHORT},     {"char", TOKEN_CHAR},
    {"float", TOKEN_FLOAT},     {"struct", TOKEN_STRUCT},   {"union", TOKEN_UNION},
    {"static", TOKEN_STATIC},   {"goto", TOKEN_GOTO},       {"return", TOKEN_RETURN},
    {"break", TOKEN_BREAK},     {"continue", TOKEN_CONTINUE}, {"if", TOKEN_IF},
    {"else", TOKEN_ELSE},       {"for", TOKEN_FOR},         {"do", TOKEN_DO},
    {"while", TOKEN_WHILE},     {"switch", TOKEN_SWITCH},   {"case", TOKEN_CASE},
    {"default", TOKEN_DEFAULT}, {"typedef", TOKEN_TYPEDEF}, {"sizeof", TOKEN_SIZEOF},
    {"int", TOKEN_INT},         {"void", TOKEN_INT},        {"signed", TOKEN_SIGNED},
    {"unsigned", TOKEN_UNSIGNED}, {"extern", TOKEN_EXTERN},
};
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 26, "the language has 26 keywords");

}  // namespace

void InitCompiler(const char* path) {
  g_declState = STATE_BETWEEN;
  ResetSource();
  ResetLexer();
  OpenSource(path);
  g_work = static_cast<WorkBlock*>(AllocCompilerMemory(sizeof(WorkBlock)));
  if (!g_work) CompileError(ERR_NO_MEMORY);
  ResetParser();
  InitCodegen();
  ResetRegisters();
  InitSymbols();
  for (const Keyword& k : kKeywords) AddKeyword(k.name, k.code);
  // `main` is predeclared as a function returning int; its label is label 1, the target of
  // the image's first instruction.
  const int32_t main_label = NewLabel();
  SymbolEntry* main_entry = AddKeyword("main", main_label);
  main_entry->kind = SYMBOL_FUNCTION;
  main_entry->type = TYPE_INT;
  EmitJump(main_label);
  NextChar();
}

void FreeCompiler() {
  FreeSources();
  FreeCompilerMemory(g_work);
  g_work = nullptr;
  FreeCodegen();
}

}  // namespace compiler
