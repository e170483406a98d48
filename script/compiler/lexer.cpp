// The lexer: turns the characters of the source reader into tokens. Identifiers are
// resolved to symbol entries as they are read; macro names start an expansion.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "host/text.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

int32_t g_token;
uint32_t g_tokenValue;
bool g_tokenFloat;
uint32_t g_stringStart;
uint32_t g_stringLength;
bool g_joinString;
SymbolEntry* g_symbol;
SymbolEntry* g_globalSymbol;
char g_nameBuffer[kNameBufferSize];
int g_nameLength;
uint32_t g_nameHash;
int32_t g_nameSuffix;
bool g_noExpand;

namespace {

// Decimal digits of a number literal, kept for the conversion of a float. Digits past the
// buffer cannot change the value: the integer part overflows long before, and further
// fraction digits are far below single precision.
constexpr int kDigitsSize = 4200;
char g_digits[kDigitsSize + 2];
int g_digitCount;

void KeepDigit(int c) {
  if (g_digitCount < kDigitsSize) g_digits[g_digitCount++] = static_cast<char>(c);
}

// The single-precision value of the digits as written, nearest to it, without any locale.
uint32_t ConvertDigits() {
  float f = 0;
  const auto result = std::from_chars(g_digits, g_digits + g_digitCount, f);
  if (result.ec == std::errc::result_out_of_range) {
    // Without an exponent this is an overflow when the integer part is not zero, and an
    // underflow to zero otherwise.
    bool integer_part = false;
    for (int i = 0; i < g_digitCount && g_digits[i] != '.'; ++i)
      if (g_digits[i] != '0') integer_part = true;
    f = integer_part ? __builtin_inff() : 0.0f;
  }
  return FloatBits(f);
}

bool IsDigit(int c) { return (g_charClass[c & 0xFF] & CHAR_DIGIT) != 0; }
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

void ReadNumber() {
  uint32_t value = 0;
  bool decimal = true;
  g_digitCount = 0;
  g_tokenFloat = false;
  if (g_char == '0') {
    NextChar();
    if (g_char == 'x' || g_char == 'X') {
      decimal = false;
      NextChar();
      while (g_charClass[g_char] & CHAR_HEX) {
        value = value * 16 + static_cast<uint32_t>(HexValue(g_char));
        NextChar();
      }
    } else if (g_char == 'b' || g_char == 'B') {
      decimal = false;
      NextChar();
      while (g_char == '0' || g_char == '1') {
        value = value * 2 + static_cast<uint32_t>(g_char - '0');
        NextChar();
      }
    } else {
      KeepDigit('0');
    }
  }
  if (decimal) {
    while (IsDigit(g_char)) {
      value = value * 10 + static_cast<uint32_t>(g_char - '0');
      KeepDigit(g_char);
      NextChar();
    }
    if (g_char == '.') {
      KeepDigit('.');
      NextChar();
      while (IsDigit(g_char)) {
        KeepDigit(g_char);
        NextChar();
      }
      value = ConvertDigits();
      g_tokenFloat = true;
    }
  }
  if (g_char == 'f' || g_char == 'F') {
    NextChar();
    if (!g_tokenFloat) {
      value = decimal ? ConvertDigits()
                      : FloatBits(IntToFloat(static_cast<int32_t>(value)));
      g_tokenFloat = true;
    }
  }
  g_tokenValue = value;
}

void ReadCharLiteral() {
  g_rawChars = true;
  NextChar();
  int value;
  if (IsLeadByte(static_cast<unsigned char>(g_char))) {
    value = g_char << 8;
    NextChar();
    value |= g_char;
    NextChar();
  } else {
    value = ReadCharEscape();
  }
  if (g_char != '\'') CompileError(ERR_QUOTE);
  g_rawChars = false;
  NextChar();
  g_tokenValue = static_cast<uint32_t>(value);
  g_tokenFloat = false;
}

void SkipBlockComment() {
  g_rawChars = true;
  g_commentDepth = 1;
  NextChar();
  while (g_commentDepth > 0) {
    const int c = g_char;
    NextChar();
    if (c == '/' && g_char == '*') {
      ++g_commentDepth;
      NextChar();
    } else if (c == '*' && g_char == '/') {
      --g_commentDepth;
      NextChar();
    } else if (IsLeadByte(static_cast<unsigned char>(c))) {
      NextChar();
    }
  }
  g_rawChars = false;
}

void SkipLineComment() {
  g_rawChars = true;
  while (g_char != '\n') {
    if (IsLeadByte(static_cast<unsigned char>(g_char))) NextChar();
    NextChar();
  }
  g_rawChars = false;
}

// An identifier: false when it named a macro whose expansion has started.
bool ReadIdentifierToken() {
  ReadIdentifier();
  SymbolEntry* e = ProbeGlobal(g_nameBuffer, g_nameHash);
  if (e->kind == SYMBOL_KEYWORD) {
    g_token = e->value;
    return true;
  }
  if (e->kind == SYMBOL_MACRO && !g_noExpand) {
    InvokeMacro(e);
    return false;
  }
  if (g_nameSuffix != 0) {
    g_nameLength += std::snprintf(g_nameBuffer + g_nameLength, kNameBufferSize - g_nameLength,
                                  "_%d", g_nameSuffix);
    g_nameHash = HashName(g_nameBuffer);
    e = LookupGlobal();
  } else if (e->kind == SYMBOL_EMPTY) {
    EnterName(e, g_nameBuffer);
  }
  g_symbol = g_globalSymbol = e;
  g_token = TOKEN_IDENT;
  if (IsFunctionState(g_declState)) {
    SymbolEntry* local = LookupLocal(e, g_nameHash);
    // In statements a name that the function does not declare stands for the file-level
    // name (or becomes a new file-level name: a label or an undeclared function).
    if (g_declState != STATE_STATEMENTS || local->kind != SYMBOL_NEW) g_symbol = local;
  }
  return true;
}

// An operator that may take "=" into its op= form.
int32_t WithAssign(int32_t code) {
  if (g_char != '=') return code;
  NextChar();
  return code + TOKEN_COMPOUND;
}

}  // namespace

void ResetLexer() {
  g_token = 0;
  g_tokenValue = 0;
  g_tokenFloat = false;
  g_stringStart = g_stringLength = 0;
  g_joinString = false;
  g_symbol = g_globalSymbol = nullptr;
  g_nameBuffer[0] = 0;
  g_nameLength = 0;
  g_nameHash = 0;
  g_nameSuffix = 0;
  g_noExpand = false;
}

bool ReadIdentifier() {
  if (!IsIdentStart(g_char)) return false;
  int n = 0;
  uint32_t h = 0;
  while (IsIdentChar(g_char)) {
    const bool lead = (g_charClass[g_char] & CHAR_LEAD) != 0;
    for (int part = lead ? 2 : 1; part > 0; --part) {
      if (n < kMaxNameBytes) {
        g_nameBuffer[n++] = static_cast<char>(g_char);
        h = (h * 7) ^ static_cast<uint32_t>(static_cast<int8_t>(g_char));
      }
      NextChar();
    }
  }
  g_nameBuffer[n] = 0;
  g_nameLength = n;
  g_nameHash = h;
  return true;
}

int ReadCharEscape() {
  for (;;) {
    int c = g_char;
    if (c == '\n') CompileError(ERR_STRING_LINE);
    NextChar();
    if (c != '\\') return c;
    c = g_char;
    int value = 0;
    switch (c) {
      case 'x':
        NextChar();
        for (int i = 0; i < 2 && (g_charClass[g_char] & CHAR_HEX); ++i) {
          value = value * 16 + HexValue(g_char);
          NextChar();
        }
        return value;
      case '0':
        NextChar();
        for (int i = 0; i < 3 && g_char >= '0' && g_char <= '7'; ++i) {
          value = value * 8 + (g_char - '0');
          NextChar();
        }
        return value & 0xFF;
      case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        for (int i = 0; i < 3 && IsDigit(g_char); ++i) {
          value = value * 10 + (g_char - '0');
          NextChar();
        }
        return value & 0xFF;
      case '\n':
        NextChar();
        continue;  // the literal goes on with the next line
      case 'n': value = 10; break;
      case 't': value = 9; break;
      case 'r': value = 13; break;
      case 'b': value = 8; break;
      case 'f': value = 12; break;
      default: value = c; break;
    }
    NextChar();
    return value;
  }
}

void ReadStringLiteral() {
  g_rawChars = true;
  uint32_t start = g_nameTop;
  if (g_joinString) {
    // The literal continues the previous one over its NUL. Should anything have been
    // stored behind the previous literal meanwhile, its bytes are copied up first.
    const uint32_t previous_end = g_stringStart + g_stringLength;
    if (previous_end == g_nameTop) {
      start = g_stringStart;
      g_nameTop -= 1;
    } else {
      start = StoreInNameArea(TextAt(g_stringStart), g_stringLength - 1);
    }
  }
  NextChar();
  auto put = [](int c) {
    if (g_nameTop >= kNameAreaSize) CompileError(ERR_NAME_AREA);
    g_work->text[g_nameTop++] = static_cast<char>(c);
  };
  while (g_char != '"') {
    if (IsLeadByte(static_cast<unsigned char>(g_char))) {
      put(g_char);
      NextChar();
      put(g_char);
      NextChar();
    } else {
      put(ReadCharEscape());
    }
  }
  g_rawChars = false;
  NextChar();
  put(0);
  g_stringStart = start;
  g_stringLength = g_nameTop - start;
}

int32_t NextToken() {
  for (;;) {
    SkipBlanks();
    const int c = g_char;
    if (IsIdentStart(c)) {
      if (ReadIdentifierToken()) break;
      continue;
    }
    if (IsDigit(c)) {
      ReadNumber();
      g_token = TOKEN_NUMBER;
      break;
    }
    if (c == '\'') {
      ReadCharLiteral();
      g_token = TOKEN_NUMBER;
      break;
    }
    if (c == '"') {
      ReadStringLiteral();
      g_token = TOKEN_STRING;
      break;
    }
    if (!std::strchr("/!=%*^<>&|+-~?,()[]{}:;.", c) || c == 0) CompileError(ERR_SYNTAX);
    NextChar();
    switch (c) {
      case '/':
        if (g_char == '*') {
          SkipBlockComment();
          continue;
        }
        if (g_char == '/') {
          SkipLineComment();
          continue;
        }
        g_token = WithAssign(TOKEN_SLASH);
        break;
      case '!': g_token = g_char == '=' ? (NextChar(), TOKEN_NE) : TOKEN_NOT; break;
      case '=': g_token = g_char == '=' ? (NextChar(), TOKEN_EQ) : TOKEN_ASSIGN; break;
      case '%': g_token = WithAssign(TOKEN_PERCENT); break;
      case '*': g_token = WithAssign(TOKEN_STAR); break;
      case '^': g_token = WithAssign(TOKEN_CARET); break;
      case '<':
        if (g_char == '<') {
          NextChar();
          g_token = WithAssign(TOKEN_SHL);
        } else {
          g_token = g_char == '=' ? (NextChar(), TOKEN_LE) : TOKEN_LT;
        }
        break;
      case '>':
        if (g_char == '>') {
          NextChar();
          g_token = WithAssign(TOKEN_SHR);
        } else {
          g_token = g_char == '=' ? (NextChar(), TOKEN_GE) : TOKEN_GT;
        }
        break;
      case '&':
        g_token = g_char == '&' ? (NextChar(), TOKEN_ANDAND) : WithAssign(TOKEN_AMP);
        break;
      case '|':
        g_token = g_char == '|' ? (NextChar(), TOKEN_OROR) : WithAssign(TOKEN_BAR);
        break;
      case '+':
        g_token = g_char == '+' ? (NextChar(), TOKEN_INC) : WithAssign(TOKEN_PLUS);
        break;
      case '-':
        if (g_char == '-') {
          NextChar();
          g_token = TOKEN_DEC;
        } else if (g_char == '>') {
          NextChar();
          g_token = TOKEN_ARROW;
        } else {
          g_token = WithAssign(TOKEN_MINUS);
        }
        break;
      case '~': g_token = TOKEN_TILDE; break;
      case '?': g_token = TOKEN_QUESTION; break;
      case ',': g_token = TOKEN_COMMA; break;
      case '(': g_token = TOKEN_LPAREN; break;
      case ')': g_token = TOKEN_RPAREN; break;
      case '[': g_token = TOKEN_LBRACKET; break;
      case ']': g_token = TOKEN_RBRACKET; break;
      case '{': g_token = TOKEN_LBRACE; break;
      case '}': g_token = TOKEN_RBRACE; break;
      case ':': g_token = TOKEN_COLON; break;
      case ';': g_token = TOKEN_SEMICOLON; break;
      case '.': g_token = TOKEN_DOT; break;
      default: CompileError(ERR_SYNTAX);
    }
    break;
  }
  g_joinString = false;
  return g_token;
}

void ExpectToken(int32_t code) {
  if (g_token == code) {
    NextToken();
    return;
  }
  const char* text;
  switch (code) {
    case TOKEN_LPAREN: text = "'('"; break;
    case TOKEN_RPAREN: text = "')'"; break;
    case TOKEN_RBRACKET: text = "']'"; break;
    case TOKEN_SEMICOLON: text = "';'"; break;
    case TOKEN_COLON: text = "':'"; break;
    case TOKEN_WHILE: text = "'while'"; break;
    default: text = "識別子"; break;
  }
  const IncludeFrame& f = g_includes[g_includeDepth];
  ErrorPrintf("%s(%d) : %s がありません\n", f.path, f.line, text);
}

}  // namespace compiler
