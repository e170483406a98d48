// Compile errors: the message texts, the collected error text of a pass with its echoed
// source lines, and the way out of a pass.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/text.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

const char* const kCompilerMessages[25] = {
    "内部エラー",
    "メモリの確保に失敗しました",
    "ファイルのオープンに失敗しました",
    "ファイルの読み込みに失敗しました",
    "ディレクティプ命令でエラーが発生しました",
    "インクルードファイルの指定が間違ってます",
    "インクルードファイルのネスト回数が多すぎます",
    "マクロの参照回数が１６回を超えました",
    "変数（関数）の宣言に誤りがあります",
    "式の記述に誤りがあります",
    "０で除算しました",
    "定数がありません",
    "文法エラー",
    "変数がありません",
    "型の指定が間違っています",
    "定義されていない文字列です",
    "文字列は一行内に記述してください",
    "クォーテーションがありません",
    "グローバルシンボルの数が多すぎます",
    "ローカルシンボルの数が多すぎます",
    "シンボルバッファの長さをオーバーしました",
    "一行の長さが長すぎます",
    "ヒープ領域が溢れました",
    "プログラム領域が足りません",
    "コンパイル途中で EOF が現れました",
};

char* g_errorText;
int g_errorLength;
int g_lastErrorCode = -1;

namespace {

// Once a message did not fit, nothing more is collected.
bool g_errorTextFull;

void AppendErrorText(const char* text) {
  if (!g_errorText || g_errorTextFull) return;
  const size_t room = kErrorTextSize - 1 - static_cast<size_t>(g_errorLength);
  const size_t length = std::strlen(text);
  size_t n = length;
  if (n > room) {
    n = CutAtCharBoundary(text, room);
    g_errorTextFull = true;
  }
  std::memcpy(g_errorText + g_errorLength, text, n);
  g_errorLength += static_cast<int>(n);
  g_errorText[g_errorLength] = 0;
}

}  // namespace

size_t CutAtCharBoundary(const char* s, size_t max_length) {
  size_t i = 0;
  while (s[i]) {
    const size_t n = IsLeadByte(static_cast<unsigned char>(s[i])) && s[i + 1] ? 2 : 1;
    if (i + n > max_length) break;
    i += n;
  }
  return i;
}

void CopyCut(char* dst, size_t size, const char* src) {
  const size_t n = CutAtCharBoundary(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

void BeginErrorText(char* block) {
  g_errorText = block;
  g_errorLength = 0;
  g_errorTextFull = false;
  g_lastErrorCode = -1;
  if (block) block[0] = 0;
}

void ErrorPrintf(const char* format, ...) {
  if (!g_errorText) return;
  char message[1025];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (length >= static_cast<int>(sizeof message)) message[CutAtCharBoundary(message, 1024)] = 0;
  AppendErrorText(message);
}

void PrintErrorLine() {
  if (!g_errorText || g_includes[g_includeDepth].line == 0) return;
  // During a macro expansion the position is where the outermost expansion began.
  const char* position = g_macroDepth > 0 ? g_macros[0].cursor : g_cursor;
  const size_t at = position >= g_line && position < g_line + kLineSize
                        ? static_cast<size_t>(position - g_line)
                        : static_cast<size_t>(kLineSize);
  static const char kMark[] = "■";
  static char echo[4 * kMaxLineBytes + sizeof kMark + 1];
  size_t n = 0;
  bool marked = false;
  size_t i = 0;
  while (g_line[i] && g_line[i] != '\r' && g_line[i] != '\n') {
    if (!marked && i >= at) {
      std::memcpy(echo + n, kMark, sizeof kMark - 1);
      n += sizeof kMark - 1;
      marked = true;
    }
    if (g_line[i] == '\t') {
      const size_t spaces = 4 - n % 4;
      std::memset(echo + n, ' ', spaces);
      n += spaces;
      ++i;
      continue;
    }
    const size_t length = IsLeadByte(static_cast<unsigned char>(g_line[i])) && g_line[i + 1] ? 2 : 1;
    std::memcpy(echo + n, g_line + i, length);
    n += length;
    i += length;
  }
  if (!marked) {
    std::memcpy(echo + n, kMark, sizeof kMark - 1);
    n += sizeof kMark - 1;
  }
  echo[n] = 0;
  AppendErrorText(echo);
}

void CompileError(int code) {
  if (code == ERR_EOF && g_declState == STATE_BETWEEN) {
    // The input ended between two declarations: the normal end of the unit.
    throw CompileAbort{FinishUnit() ? 1 : -1};
  }
  g_lastErrorCode = code;
  const IncludeFrame& f = g_includes[g_includeDepth];
  ErrorPrintf("%s(%d) : %s。\n", f.path, f.line, kCompilerMessages[code]);
  PrintErrorLine();
  throw CompileAbort{-1};
}

}  // namespace compiler
