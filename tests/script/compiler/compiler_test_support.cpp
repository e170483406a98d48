/*
 * Lets tests scan, compile and run small scripts and look at the outcome as plain data. A
 * ScriptFolder comes first: it points the compiler at a scratch folder and routes its messages to
 * RecordBox. Scans turn tokens back into text, while builds compile a unit twice, once to learn
 * its size and once into a program's memory. Runs execute that program slice by slice, record its
 * traps and compare the early slices with a reference interpreter. Messages and traps are
 * collected through the globals g_boxes and g_run, so only one build or run can be under way at a
 * time.
 */
#include "tests/script/compiler/compiler_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "host/settings.h"
#include "host/startup.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_internal.h"
#include "script/vm/interpreter.h"
#include "script/vm/program.h"
#include "tests/script/vm/reference_interpreter.h"
#include "tests/support/game_runner.h"

namespace ctest {

const char kTrapHeader[] =
    "#trap\n"
    "int out(int x);\n"
    "#trap\n"
    "int out2(int x, int y);\n";

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f. A pointer cast would
// break the aliasing rules.
float AsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

namespace {

// The folder must end in a backslash, since the pattern and the file names are appended directly.
// Subfolders and their contents stay.
void DeleteFiles(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      DeleteFileA((folder + data.cFileName).c_str());
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

// Points at the caller's list only during a build or load; with null, RecordBox drops the message.
std::vector<std::string>* g_boxes;
void RecordBox(const char* text) {
  if (g_boxes) g_boxes->push_back(text);
}

// Null for a code that is no operator or punctuation, which sends Describe on to the keywords.
const char* TokenText(int32_t code) {
  using namespace compiler;
  switch (code) {
    case TOKEN_NOT: return "!";
    case TOKEN_TILDE: return "~";
    case TOKEN_INC: return "++";
    case TOKEN_DEC: return "--";
    case TOKEN_STAR: return "*";
    case TOKEN_SLASH: return "/";
    case TOKEN_PERCENT: return "%";
    case TOKEN_PLUS: return "+";
    case TOKEN_MINUS: return "-";
    case TOKEN_SHR: return ">>";
    case TOKEN_SHL: return "<<";
    case TOKEN_GT: return ">";
    case TOKEN_GE: return ">=";
    case TOKEN_LT: return "<";
    case TOKEN_LE: return "<=";
    case TOKEN_EQ: return "==";
    case TOKEN_NE: return "!=";
    case TOKEN_AMP: return "&";
    case TOKEN_BAR: return "|";
    case TOKEN_CARET: return "^";
    case TOKEN_ANDAND: return "&&";
    case TOKEN_OROR: return "||";
    case TOKEN_QUESTION: return "?";
    case TOKEN_ASSIGN: return "=";
    case TOKEN_COMMA: return ",";
    case TOKEN_LPAREN: return "(";
    case TOKEN_RPAREN: return ")";
    case TOKEN_LBRACKET: return "[";
    case TOKEN_RBRACKET: return "]";
    case TOKEN_LBRACE: return "{";
    case TOKEN_RBRACE: return "}";
    case TOKEN_COLON: return ":";
    case TOKEN_SEMICOLON: return ";";
    case TOKEN_DOT: return ".";
    case TOKEN_ARROW: return "->";
    case TOKEN_MUL_ASSIGN: return "*=";
    case TOKEN_DIV_ASSIGN: return "/=";
    case TOKEN_MOD_ASSIGN: return "%=";
    case TOKEN_ADD_ASSIGN: return "+=";
    case TOKEN_SUB_ASSIGN: return "-=";
    case TOKEN_SHR_ASSIGN: return ">>=";
    case TOKEN_SHL_ASSIGN: return "<<=";
    case TOKEN_AND_ASSIGN: return "&=";
    case TOKEN_OR_ASSIGN: return "|=";
    case TOKEN_XOR_ASSIGN: return "^=";
    default: return nullptr;
  }
}

// Reads the scanner's globals, so it describes only the latest token and has to be called before
// the next NextToken.
std::string Describe() {
  using namespace compiler;
  char text[64];
  switch (g_token) {
    case TOKEN_NUMBER:
      if (g_tokenFloat) {
        // The shortest text that reads back as the same float, in no locale.
        const auto end = std::to_chars(text, text + sizeof text - 2, AsFloat(g_tokenValue)).ptr;
        *end = 'f';
        // The two bytes held back from to_chars take the suffix and the terminator: 1.5 becomes
        // "1.5f" and 2.0 becomes "2f".
        end[1] = 0;
      } else {
        // Shown as signed, so the value 0xFFFFFFFF reads "-1".
        std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(g_tokenValue));
      }
      return text;
    case TOKEN_STRING:
      // The last byte counted in g_stringLength is left out: a length of 4 gives three characters
      // between the quotes.
      return "\"" + std::string(TextAt(g_stringStart), g_stringLength - 1) + "\"";
    case TOKEN_IDENT: return g_symbol->name;
    default: break;
  }
  if (const char* op = TokenText(g_token)) return op;
  // A keyword: its entry's name.
  for (int i = 0; i < kGlobalSymbols; ++i) {
    const SymbolEntry* e = SymbolAt(i);
    if (e->kind == SYMBOL_KEYWORD && e->value == g_token) return e->name;
  }
  return "?";
}

}  // namespace

// The old script folder is saved in the initialiser list, before the body overwrites it. Files
// left by an earlier run are deleted, so a test sees only what it writes itself. The destructor
// puts the folder back and clears the message hook; the error level and file system setting stay
// as set here.
ScriptFolder::ScriptFolder(const std::string& name) : saved_(g_scriptDir) {
  path_ = HostPath(GAME_BINARY_DIR "/scratch/compiler/" + name) + "\\";
  CreateFolderTree(path_.substr(0, path_.size() - 1));
  DeleteFiles(path_);
  std::snprintf(g_scriptDir, sizeof g_scriptDir, "%s", path_.c_str());
  g_errorLevel = 1;
  g_fileSystem = 3;
  g_compileMessageHook = RecordBox;
}

ScriptFolder::~ScriptFolder() {
  std::snprintf(g_scriptDir, sizeof g_scriptDir, "%s", saved_.c_str());
  g_compileMessageHook = nullptr;
}

void ScriptFolder::Write(const std::string& name, const std::string& text) const {
  HANDLE file = CreateFileA((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// Moves the end of the file instead of writing data, which makes large files cheap. The offset is
// a signed LONG, so the size must stay below 2 GB.
void ScriptFolder::WriteSized(const std::string& name, uint32_t size) const {
  HANDLE file = CreateFileA((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  SetFilePointer(file, static_cast<LONG>(size), nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
}

std::string Scan::Joined() const {
  std::string s;
  for (const std::string& t : tokens) s += (s.empty() ? "" : " ") + t;
  return s;
}

// The loop has no exit of its own: scanning goes on until the compiler throws CompileAbort, at the
// end of the input too. The error code therefore always tells why the scan stopped, and the tokens
// before that point are kept.
Scan ScanFile(const std::string& name, int state) {
  using namespace compiler;
  Scan scan;
  static char text[kErrorTextSize];
  BeginErrorText(text);
  try {
    InitCompiler(name.c_str());
    g_declState = state;
    for (;;) {
      NextToken();
      scan.tokens.push_back(Describe());
    }
  } catch (const CompileAbort&) {
  }
  scan.error = g_lastErrorCode;
  // Copied into a string, because the static buffer is used again by the next scan.
  scan.messages = text;
  FreeCompiler();
  BeginErrorText(nullptr);
  return scan;
}

Scan ScanText(const ScriptFolder& folder, const std::string& text, int state) {
  folder.Write("root.c", text);
  return ScanFile("root.c", state);
}

std::string Build::Messages() const {
  std::string s;
  for (const std::string& b : boxes) s += b;
  return s;
}

// The first pass has no output buffer and only yields the size; the second writes into a program
// created with that size. Messages of both passes land in the same list. If the first pass fails,
// no program is created and the image stays empty. With keep_program the program stays allocated
// at build.base after the return.
Build BuildUnit(const std::string& root, bool keep_program) {
  Build build;
  g_boxes = &build.boxes;
  if (CompileFile(root.c_str(), nullptr, 0)) {
    const uint32_t size = CompiledSize();
    ScriptContext* context = CreateProgram(size, 4096);
    build.ok = CompileFile(root.c_str(), ScriptPointer(context->imageBase), size) != 0;
    build.base = context->imageBase;
    // The image is copied out before the program may be deleted.
    build.image.assign(ScriptPointer(context->imageBase), ScriptPointer(context->imageBase) + size);
    if (!keep_program) DeleteContext(context);
  }
  g_boxes = nullptr;
  return build;
}

namespace {

// Set only while RunLoaded executes slices; RecordTrap uses it without a null check.
Run* g_run;

// Records the trap number and up to four stack words, starting one word above the stack pointer in
// r[7]. It does not know how many arguments the trap takes, so words beyond them may be recorded
// too. The end of the stack cuts the list short: with the end at 1100 and r[7] at 1088, only the
// words at 1092 and 1096 are read. The first word, or 0 if there is none, goes back to the script
// in r[0].
int RecordTrap(uint32_t number, ScriptContext* context) {
  std::vector<uint32_t> record{number};
  const uint32_t end = context->stackBase + context->stackSize;
  for (uint32_t at = context->r[7] + 4; at + 4 <= end && record.size() < 5; at += 4) {
    uint32_t word;
    std::memcpy(&word, ScriptPointer(at), 4);
    record.push_back(word);
  }
  context->r[0] = record.size() > 1 ? record[1] : 0;
  g_run->traps.push_back(record);
  return 0;
}

// The first slices of every run also go through the plain reference interpreter, from
// the same memory: both must leave the same context, image, stack, extern heap and
// traps.
constexpr int kReferenceSlices = 200;

struct Memory {
  std::vector<uint8_t> image, stack, heap;
};

Memory Take(const ScriptContext* context) {
  const uint8_t* image = ScriptPointer(context->imageBase);
  const uint8_t* stack = ScriptPointer(context->stackBase);
  return {{image, image + context->imageSize},
          {stack, stack + context->stackSize},
          {g_externHeap, g_externHeap + g_externHeapSize}};
}

// The block sizes come from the snapshot, so the context must be the one it was taken from. The
// heap is skipped when empty, as its pointer may then be null.
void Put(const Memory& memory, ScriptContext* context) {
  std::memcpy(ScriptPointer(context->imageBase), memory.image.data(), memory.image.size());
  std::memcpy(ScriptPointer(context->stackBase), memory.stack.data(), memory.stack.size());
  if (g_externHeapSize) std::memcpy(g_externHeap, memory.heap.data(), memory.heap.size());
}

// Runs the slice in the reference interpreter, rewinds everything and runs it again in the real
// one, whose results the program continues with. The run must be the one in g_run, since both
// passes append their traps there.
void RunSliceBesideReference(ScriptContext* context, Run& run) {
  const ScriptContext before = *context;
  const Memory memory = Take(context);
  const size_t traps = run.traps.size();
  const int32_t stop = g_stopScripts;
  ReferenceExecProgram(context);
  const ScriptContext expected = *context;
  const Memory expected_memory = Take(context);
  const std::vector<std::vector<uint32_t>> expected_traps(run.traps.begin() + traps, run.traps.end());
  const int32_t expected_stop = g_stopScripts;
  *context = before;
  // The context has to be restored before this call, because Put finds the memory through its
  // imageBase and stackBase.
  Put(memory, context);
  // Drops the reference pass's traps, which would otherwise be listed twice. With 3 traps before
  // the slice and 2 in it, the list goes from 5 back to 3 and ExecProgram brings it to 5 again.
  run.traps.resize(traps);
  g_stopScripts = stop;
  ExecProgram(context);
  const bool same = std::memcmp(&expected, context, sizeof expected) == 0 &&
                    expected_memory.image == Take(context).image &&
                    expected_memory.stack == Take(context).stack &&
                    expected_memory.heap == Take(context).heap &&
                    std::equal(expected_traps.begin(), expected_traps.end(), run.traps.begin() + traps,
                               run.traps.end()) &&
                    expected_stop == g_stopScripts;
  // Reports the starting pc, since the context has moved on by now. The failure does not end the
  // run, so later slices can report as well.
  if (!same) ADD_FAILURE() << "the slice at pc " << before.pc << " ran otherwise in the reference interpreter";
}

}  // namespace

// Returns null if either pass fails. Otherwise the caller owns the program, and RunLoaded deletes
// it. Messages are appended to the string, not put in place of its contents.
void* LoadUnit(const std::string& root, std::string* messages) {
  std::vector<std::string> boxes;
  g_boxes = &boxes;
  ScriptContext* context = nullptr;
  if (CompileFile(root.c_str(), nullptr, 0)) {
    const uint32_t size = CompiledSize();
    context = CreateProgram(size, 65536);
    if (!CompileFile(root.c_str(), ScriptPointer(context->imageBase), size)) {
      DeleteContext(context);
      context = nullptr;
    }
  }
  g_boxes = nullptr;
  if (messages)
    for (const std::string& b : boxes) *messages += b;
  return context;
}

// Takes over the program and deletes it at the end, so it can be run only once. A null program,
// from a failed load, gives back a Run not marked as compiled.
Run RunLoaded(void* program) {
  Run run;
  auto* context = static_cast<ScriptContext*>(program);
  if (!context) return run;
  run.compiled = true;
  g_run = &run;
  const TrapHandler saved_handler = g_trapHandler;
  SetTrapHandler(RecordTrap);
  const int32_t saved_level = g_errorLevel;
  g_errorLevel = 0;  // a runtime error shows no box here; the state tells
  // The limit stops a script that never finishes. Such a run is still in the running state, so it
  // counts neither as ended nor as a runtime error.
  for (int slice = 0; slice < 400000 && context->state == SCRIPT_STATE_RUNNING; ++slice) {
    if (slice < kReferenceSlices) RunSliceBesideReference(context, run);
    else ExecProgram(context);
  }
  g_errorLevel = saved_level;
  SetTrapHandler(saved_handler);
  g_run = nullptr;
  run.ended = context->state == SCRIPT_STATE_ENDED;
  if (context->state == SCRIPT_STATE_EXIT) run.errors.push_back("runtime error");
  // Cleared so that a stop requested by this script does not carry over into the next run.
  g_stopScripts = 0;
  // The result has to be read before the context is deleted.
  run.result = context->r[0];
  DeleteContext(context);
  return run;
}

Run RunUnit(const std::string& root) {
  std::string messages;
  void* program = LoadUnit(root, &messages);
  Run run = RunLoaded(program);
  // Set afterwards, because RunLoaded starts a new Run and knows nothing of the compile messages.
  run.messages = messages;
  return run;
}

}  // namespace ctest
