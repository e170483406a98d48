// Internal declarations shared by the passes of the script compiler: the source reader
// and preprocessor (source.cpp, macros.cpp), the symbol tables (symbols.cpp), the lexer
// (lexer.cpp), the parser (types.cpp, expr.cpp, decl.cpp, stmt.cpp), the code generator
// (codegen.cpp, gen_expr.cpp) and the driver (errors.cpp, driver.cpp, exports.cpp).
//
// The compiler keeps its state in these globals and fixed tables; it is not reentrant.
// A compile error leaves the pass by throwing CompileAbort back to CompileUnit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/vm/arithmetic.h"

static_assert(sizeof(void*) == 4, "the bytecode holds 32-bit process addresses");

namespace compiler {

// ---------------------------------------------------------------- errors (errors.cpp)

enum CompileErrorCode {
  ERR_INTERNAL = 0,
  ERR_NO_MEMORY = 1,
  ERR_OPEN = 2,
  ERR_READ = 3,
  ERR_DIRECTIVE = 4,
  ERR_INCLUDE_NAME = 5,
  ERR_INCLUDE_DEPTH = 6,
  ERR_MACRO_DEPTH = 7,
  ERR_DECLARATION = 8,
  ERR_EXPRESSION = 9,
  ERR_DIVIDE_BY_ZERO = 10,
  ERR_NOT_CONSTANT = 11,
  ERR_SYNTAX = 12,
  ERR_NOT_OBJECT = 13,
  ERR_TYPE = 14,
  ERR_UNDEFINED = 15,
  ERR_STRING_LINE = 16,
  ERR_QUOTE = 17,
  ERR_GLOBAL_SYMBOLS = 18,
  ERR_LOCAL_SYMBOLS = 19,
  ERR_NAME_AREA = 20,
  ERR_LINE_LENGTH = 21,
  ERR_HEAP = 22,
  ERR_PROGRAM_AREA = 23,
  ERR_EOF = 24,
};

// What leaves a pass: 1 for a unit that ended normally, -1 for a failed one.
struct CompileAbort {
  int value;
};

extern const char* const kCompilerMessages[25];

// Reports the error with the current file, line and echoed source line, and leaves the
// pass. Error 24 between external declarations is the normal end of the unit instead.
[[noreturn]] void CompileError(int code);
// Formats a message (at most 1024 bytes) and appends it to the collected error text.
void ErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the current source line with "■" at the error position.
void PrintErrorLine();

// The collected messages of the pass: present only while a pass runs with Error not 0.
constexpr int kErrorTextSize = 8192;
extern char* g_errorText;
extern int g_errorLength;
// The code of the last CompileError of the pass (-1 when none).
extern int g_lastErrorCode;
// Starts the collection of a pass into block (null: nothing is collected).
void BeginErrorText(char* block);
// The largest length <= max_length that does not cut a double-byte character of s.
size_t CutAtCharBoundary(const char* s, size_t max_length);
// Copies src into dst of size bytes, cut at a character boundary.
void CopyCut(char* dst, size_t size, const char* src);
// The end of a unit: binds and checks what the unit left open; false when it failed.
bool FinishUnit();

// ------------------------------------------------- source reader and preprocessor

constexpr int kMaxIncludes = 16;
constexpr int kPathSize = 260;
constexpr int kLineSize = 4096;    // 4094 bytes, the line feed and the NUL
constexpr int kMaxLineBytes = 4094;
constexpr int kMaxMacroDepth = 16;
// Expansions allowed between two lines read from a source file. A text that expands
// itself again each time its previous expansion has ended never gets deeper, so the depth
// alone cannot end it; this bound does (a complete binary tree of 16 levels still fits).
constexpr int kMaxLineExpansions = 1 << 16;
constexpr uint32_t kMaxSourceSize = 64u << 20;

struct IncludeFrame {
  char path[kPathSize];
  char* text;      // the whole file and one added line feed
  uint32_t pos;    // next byte of text
  uint32_t size;   // bytes of text
  int32_t line;    // line being read, from 1
};

struct MacroFrame {
  const char* cursor;  // where reading goes on when the text ends
  int ch;              // the current character to give back then
  uint32_t argTop;     // the argument-area cursor at the start of the expansion
  uint32_t saves;      // offset of the saved parameter bindings in the argument area
  int32_t saveCount;   // number of saved bindings
  bool join;           // a `##` join: reading simply goes on at cursor
};

extern IncludeFrame g_includes[kMaxIncludes];
extern int g_includeDepth;  // index of the current frame
extern char g_line[kLineSize];
extern const char* g_cursor;  // into the line buffer or a macro text
extern int g_char;            // the current character (0 to 255)
extern MacroFrame g_macros[kMaxMacroDepth];
extern int g_macroDepth;
extern int g_lineExpansions;  // expansions since the last line was read
extern bool g_directivesEnabled;
extern bool g_asmMode;
extern int g_commentDepth;
extern bool g_rawChars;  // inside a literal or comment: no `##` joins
extern int g_trapCounter;
extern int g_pendingBuiltin;

void ResetSource();
void OpenSource(const char* name);
void ReadSourceLine();
int NextChar();
void SkipBlanks();
void FreeSources();
// Case-insensitive comparison of names as written (ASCII letters only; the bytes of a
// double-byte character compare exactly).
bool SameNameIgnoringCase(const char* a, const char* b);

// macros.cpp
void DefineMacro();
struct SymbolEntry;
void InvokeMacro(SymbolEntry* macro);
void EndMacroExpansion();
// At `##` in a macro text: joins the macro named after it; false when none is named.
bool JoinMacroText();

// ------------------------------------------------------------ symbol tables

enum SymbolKind : int32_t {
  SYMBOL_EMPTY = 0,
  SYMBOL_NEW = -13,
  SYMBOL_KEYWORD = -27,
  SYMBOL_MACRO = -32,
  SYMBOL_GLOBAL = 1,
  SYMBOL_LOCAL = 7,
  SYMBOL_FUNCTION = -12,
  SYMBOL_TAG = -28,
  SYMBOL_MEMBER = -29,
  SYMBOL_LABEL = -33,
  SYMBOL_LABEL_USED = -34,
  SYMBOL_TYPEDEF = -40,
};

struct SymbolEntry {
  char* name;     // in the name area
  int32_t kind;   // SymbolKind
  int32_t type;   // TypeCode; for a macro its parameter count
  int32_t value;  // address, offset, label, text offset, token code or type node
};

constexpr int kNameAreaSize = 262144;
constexpr int kArgAreaSize = 16384;
constexpr int kSymbolCount = 8192;
constexpr int kGlobalSymbols = 7168;
constexpr int kLocalSymbols = 1024;
// An identifier keeps its first 4094 bytes; the buffer also holds the "_%d" suffix.
constexpr int kMaxNameBytes = 4094;
constexpr int kNameBufferSize = kMaxNameBytes + 16;

// The work block of a pass: the name area (names, string literals, macro texts), the
// macro argument area right after it, and the symbol table.
struct WorkBlock {
  char text[kNameAreaSize + kArgAreaSize];
  SymbolEntry symbols[kSymbolCount];
};
extern WorkBlock* g_work;
extern uint32_t g_nameTop;  // next free byte of the name area
extern uint32_t g_argTop;   // next free byte of the argument area (an offset in text)
constexpr uint32_t kArgAreaStart = kNameAreaSize;
constexpr uint32_t kArgAreaEnd = kNameAreaSize + kArgAreaSize - 1;

enum CharClass : uint8_t {
  CHAR_BLANK = 0x01,
  CHAR_DIGIT = 0x02,
  CHAR_HEX = 0x04,
  CHAR_LOWER = 0x08,
  CHAR_UPPER = 0x10,
  CHAR_IDENT = 0x20,
  CHAR_LEAD = 0x80,
};
extern uint8_t g_charClass[256];
inline bool IsIdentStart(int c) { return (g_charClass[c & 0xFF] & (CHAR_IDENT | CHAR_LEAD)) != 0; }
inline bool IsIdentChar(int c) {
  return (g_charClass[c & 0xFF] & (CHAR_IDENT | CHAR_LEAD | CHAR_DIGIT)) != 0;
}
inline bool IsBlank(int c) { return (g_charClass[c & 0xFF] & CHAR_BLANK) != 0; }

void InitSymbols();
uint32_t HashName(const char* name);
// The global entry of name, or the empty slot where it would go (error 18 when the table
// is full and the name is not in it).
SymbolEntry* ProbeGlobal(const char* name, uint32_t hash);
// Enters name (copied into the name area) into the empty slot e with kind new.
void EnterName(SymbolEntry* e, const char* name);
SymbolEntry* LookupGlobal();  // the name buffer, entered when new
bool FindOrAddGlobal();       // the same; the entry becomes g_symbol; true when new
// The local entry of the global entry's name (whose hash is given).
SymbolEntry* LookupLocal(SymbolEntry* global, uint32_t hash);
SymbolEntry* AddKeyword(const char* name, int32_t code);
void ClearLocalSymbols();
bool IsLocalEntry(const SymbolEntry* e);
inline int SymbolIndex(const SymbolEntry* e) { return static_cast<int>(e - g_work->symbols); }
inline SymbolEntry* SymbolAt(int index) { return &g_work->symbols[index]; }
inline char* TextAt(uint32_t offset) { return g_work->text + offset; }
// Copies bytes into the name area (error 20 when they do not fit); returns their offset.
uint32_t StoreInNameArea(const char* bytes, uint32_t count);

// ------------------------------------------------------------------- lexer

enum TokenCode : int32_t {
  TOKEN_NUMBER = 13,
  TOKEN_STRING = -31,
  TOKEN_IDENT = -30,
  TOKEN_NOT = 23,
  TOKEN_TILDE = 24,
  TOKEN_INC = 25,
  TOKEN_DEC = 26,
  TOKEN_STAR = 37,
  TOKEN_SLASH = 39,
  TOKEN_PERCENT = 41,
  TOKEN_PLUS = 43,
  TOKEN_MINUS = 44,
  TOKEN_SHR = 45,
  TOKEN_SHL = 47,
  TOKEN_GT = 49,
  TOKEN_GE = 52,
  TOKEN_LT = 55,
  TOKEN_LE = 58,
  TOKEN_EQ = 61,
  TOKEN_NE = 62,
  TOKEN_AMP = 63,
  TOKEN_BAR = 64,
  TOKEN_CARET = 65,
  TOKEN_ANDAND = 66,
  TOKEN_OROR = 67,
  TOKEN_QUESTION = 68,
  TOKEN_ASSIGN = 69,
  TOKEN_COMMA = 79,
  TOKEN_LPAREN = 80,
  TOKEN_RPAREN = 81,
  TOKEN_LBRACKET = 82,
  TOKEN_RBRACKET = 83,
  TOKEN_LBRACE = 84,
  TOKEN_RBRACE = 85,
  TOKEN_COLON = 86,
  TOKEN_SEMICOLON = 87,
  TOKEN_DOT = 88,
  TOKEN_ARROW = 89,
  TOKEN_COMPOUND = 100,  // op= is 100 + the code of op
  TOKEN_MUL_ASSIGN = 137,
  TOKEN_DIV_ASSIGN = 139,
  TOKEN_MOD_ASSIGN = 141,
  TOKEN_ADD_ASSIGN = 143,
  TOKEN_SUB_ASSIGN = 144,
  TOKEN_SHR_ASSIGN = 145,
  TOKEN_SHL_ASSIGN = 147,
  TOKEN_AND_ASSIGN = 163,
  TOKEN_OR_ASSIGN = 164,
  TOKEN_XOR_ASSIGN = 165,
  // keywords
  TOKEN_LONG = -1,
  TOKEN_SHORT = -2,
  TOKEN_CHAR = -3,
  TOKEN_FLOAT = -7,
  TOKEN_STRUCT = -10,
  TOKEN_UNION = -11,
  TOKEN_STATIC = -14,
  TOKEN_GOTO = -15,
  TOKEN_RETURN = -16,
  TOKEN_BREAK = -17,
  TOKEN_CONTINUE = -18,
  TOKEN_IF = -19,
  TOKEN_ELSE = -20,
  TOKEN_FOR = -21,
  TOKEN_DO = -22,
  TOKEN_WHILE = -23,
  TOKEN_SWITCH = -24,
  TOKEN_CASE = -25,
  TOKEN_DEFAULT = -26,
  TOKEN_TYPEDEF = -35,
  TOKEN_SIZEOF = -36,
  TOKEN_INT = -37,
  TOKEN_SIGNED = -38,
  TOKEN_UNSIGNED = -39,
  TOKEN_EXTERN = -41,
};

extern int32_t g_token;
extern uint32_t g_tokenValue;  // an integer, or the bits of a float
extern bool g_tokenFloat;
extern uint32_t g_stringStart;   // offset of a string literal in the name area
extern uint32_t g_stringLength;  // its bytes with the NUL
extern bool g_joinString;        // the next string literal continues the last one
extern SymbolEntry* g_symbol;        // the identifier's entry (local or global)
extern SymbolEntry* g_globalSymbol;  // its global entry
extern char g_nameBuffer[kNameBufferSize];
extern int g_nameLength;
extern uint32_t g_nameHash;
extern int32_t g_nameSuffix;  // member scope while members are named, else 0
extern bool g_noExpand;       // the name of a #define is read without expansion

void ResetLexer();
int32_t NextToken();
void ExpectToken(int32_t code);
bool ReadIdentifier();
int ReadCharEscape();
void ReadStringLiteral();

// ------------------------------------------------------------ node pool and types

constexpr int32_t kPoolWords = 8192;
constexpr int64_t kMaxObjectSize = 0x7FFFFFFF;
constexpr uint64_t kMaxImageSize = 0x7FFFFFFF;

// A node is a type word followed by its operands, named by the index of its first
// operand; index 0 names no node. Type nodes use the same pool.
extern int32_t g_pool[kPoolWords];
extern int32_t g_poolBottom;  // file-level nodes grow up from here
extern int32_t g_poolTop;     // nodes of statements and functions grow down from here
extern int32_t g_type;        // the type of the expression just parsed

enum TypeCode : int32_t {
  TYPE_INT = -1,
  TYPE_SHORT = -2,
  TYPE_CHAR = -3,
  TYPE_UINT = -4,
  TYPE_USHORT = -5,
  TYPE_UCHAR = -6,
  TYPE_FLOAT = -7,
  // type words of type nodes
  TYPE_POINTER = -8,   // pointed-to type
  TYPE_ARRAY = -9,     // item type, count
  TYPE_STRUCT = -10,   // size (-1 while incomplete), member scope number
  TYPE_UNION = -11,    // the same
  TYPE_FUNCTION = -12, // return type
};

enum NodeType : int32_t {
  NODE_GLOBAL = 1,        // address, symbol: a global object (its value is its address)
  NODE_GLOBAL_LOAD = 2,   // .. 6: load of 32 bits, signed byte, unsigned byte, halves
  NODE_LOCAL = 7,         // frame offset
  NODE_LOCAL_LOAD = 8,    // .. 12
  NODE_CONST = 13,        // value, float flag
  NODE_FUNCTION = 14,     // symbol
  NODE_OBJECT = 15,       // address expression: the object at an address
  NODE_LOAD = 16,         // .. 20
  NODE_ADDRESS = 21,      // object node
  NODE_NEG = 22,
  NODE_LNOT = 23,
  NODE_COMPL = 24,
  NODE_POSTOP = 27,       // object, step
  NODE_PREOP = 28,
  NODE_POSTINC_8 = 29,
  NODE_PREINC_8 = 30,
  NODE_POSTDEC_8 = 31,
  NODE_PREDEC_8 = 32,
  NODE_POSTINC_16 = 33,
  NODE_PREINC_16 = 34,
  NODE_POSTDEC_16 = 35,
  NODE_PREDEC_16 = 36,
  NODE_MUL = 37,
  NODE_MUL_U = 38,
  NODE_DIV = 39,
  NODE_DIV_U = 40,
  NODE_MOD = 41,
  NODE_MOD_U = 42,
  NODE_ADD = 43,
  NODE_SUB = 44,
  NODE_SAR = 45,
  NODE_SHR = 46,
  NODE_SHL = 47,
  NODE_SHL_U = 48,
  NODE_GT = 49,           // +1 unsigned, +2 float
  NODE_GE = 52,
  NODE_LT = 55,
  NODE_LE = 58,
  NODE_EQ = 61,
  NODE_NE = 62,
  NODE_AND = 63,
  NODE_OR = 64,
  NODE_XOR = 65,
  NODE_LAND = 66,
  NODE_LOR = 67,
  NODE_COND = 68,         // condition, then, else
  NODE_ASSIGN_32 = 69,    // object, value
  NODE_ASSIGN_S8 = 70,
  NODE_ASSIGN_U8 = 71,
  NODE_ASSIGN_S16 = 72,
  NODE_ASSIGN_U16 = 73,
  NODE_COMPOUND_32 = 74,  // object, value, operator
  NODE_COMPOUND_S8 = 75,
  NODE_COMPOUND_U8 = 76,
  NODE_COMPOUND_S16 = 77,
  NODE_COMPOUND_U16 = 78,
  NODE_COMMA = 79,
  NODE_FTOI = 90,
  NODE_ITOF = 91,
  NODE_FMUL = 92,
  NODE_FDIV = 93,
  NODE_FMOD = 94,
  NODE_FADD = 95,
  NODE_FSUB = 96,
  NODE_FNEG = 97,
  NODE_FLOAT_PREOP = 98,   // object, +1 or -1: a float stepped by 1.0
  NODE_FLOAT_POSTOP = 99,
  NODE_CALL = -12,         // callee, argument list
  NODE_STRING = -31,       // text offset in the name area, length with the NUL
};

inline int32_t NodeKind(int32_t n) { return g_pool[n - 1]; }
inline int32_t NodeArg(int32_t n, int i) { return g_pool[n + i]; }
inline int32_t TypeKind(int32_t t) { return g_pool[t - 1]; }
inline int32_t TypeArg(int32_t t, int i) { return g_pool[t + i]; }
inline bool IsBasicType(int32_t t) { return t >= TYPE_FLOAT && t <= TYPE_INT; }
inline bool IsPointerType(int32_t t) { return t > 0 && TypeKind(t) == TYPE_POINTER; }
inline bool IsFunctionType(int32_t t) { return t > 0 && TypeKind(t) == TYPE_FUNCTION; }
bool IsUnsignedType(int32_t t);
bool IsScalarType(int32_t t);

int32_t AllocNode(int32_t words);
int32_t MakeNode2(int32_t kind, int32_t a);
int32_t MakeNode3(int32_t kind, int32_t a, int32_t b);
int32_t MakeNode4(int32_t kind, int32_t a, int32_t b, int32_t c);
int32_t MakeConstant(uint32_t value, bool is_float);
int32_t PointerTo(int32_t type);
int32_t SizeOfType(int32_t t);
int32_t PromoteTypes(int32_t a, int32_t b);
void CheckTypesMatch(int32_t a, int32_t b);

// ------------------------------------------------------------ parser

enum DeclState {
  STATE_BETWEEN = 0,
  STATE_FILE = 1,
  STATE_FILE_STRUCT = 2,
  STATE_FILE_UNION = 3,
  STATE_PARAMETERS = 4,
  STATE_LOCAL = 5,
  STATE_LOCAL_STRUCT = 6,
  STATE_LOCAL_UNION = 7,
  STATE_STATIC_LOCAL = 8,
  STATE_STATEMENTS = 9,
  STATE_FILE_TYPEDEF = 10,
  STATE_LOCAL_TYPEDEF = 11,
};
extern int g_declState;
// States whose names are also looked up in the local table.
inline bool IsFunctionState(int state) {
  return state >= STATE_PARAMETERS && state != STATE_FILE_TYPEDEF;
}
// States whose nodes live to the end of the compile (taken from the bottom of the pool).
inline bool IsFileState(int state) {
  return state == STATE_FILE || state == STATE_FILE_STRUCT || state == STATE_FILE_UNION ||
         state == STATE_FILE_TYPEDEF || state == STATE_BETWEEN;
}

enum StorageClass { CLASS_NONE, CLASS_STATIC, CLASS_STATIC_LOCAL, CLASS_EXTERN };
extern int g_storageClass;
extern int32_t g_paramOffset;  // 0, or the offset of the last parameter of a list
extern int32_t g_frameSize;
extern uint32_t g_externSize;  // bytes of extern variables declared in the unit

void ResetParser();
void ResetExpressions();
void ResetStatements();
// The entry an identifier stands for: a name the function does not declare is the
// file-level one.
SymbolEntry* ResolvedSymbol();
bool IsTypeStart();

int32_t ParseExpression();
int32_t ParseAssignment();
int32_t ParseConstantExpr();
int32_t MakeRvalue(int32_t node);
void CheckLvalue(int32_t node);
int32_t MakeDeref(int32_t node);
int32_t MakeBinary(int32_t op, int32_t l, int32_t r, int32_t lt, int32_t rt);

void ParseDeclaration();
int32_t ParseTypeSpecifier();
SymbolEntry* ParseDeclarator();
int32_t ParseTypeName();
void ParseAbstractDeclarator();
void DeclareVariable(SymbolEntry* symbol);
void DeclareFunction(SymbolEntry* symbol);
void ParseFunction(SymbolEntry* symbol);
void ParseStatement();
void BeginFunction();
void EndFunction(int32_t frame_size);

// ------------------------------------------------------------ code generator

extern uint32_t g_codeLength;
extern uint32_t g_dataSize;
extern uint8_t* g_image;     // null in the measuring pass
extern uint32_t g_capacity;  // bytes of the image
extern bool g_reachable;     // whether the code being emitted can be reached
extern int32_t g_returnLabel;
extern int g_resultRegister;  // the register of the last expression statement's value
inline bool Emitting() { return g_image != nullptr; }

void InitCodegen();
void FreeCodegen();
uint32_t ImageAddress(uint32_t offset);
void EmitByte(uint32_t b);
void EmitWord(uint32_t w);
void EmitDword(uint32_t d);
void EmitRegOp(int op, int source, int dest);
void EmitRegImmOp(int op, int source, int dest, uint32_t imm);
uint32_t ReserveData(uint32_t bytes);
uint32_t EmitData(const char* bytes, uint32_t length);
void CheckCapacity();

int32_t NewLabel();
int32_t NewLabelHere();
uint32_t ReferenceLabel(int32_t n);
uint32_t ReferenceLabelAt(int32_t n, uint32_t offset);
void DefineLabel(int32_t n);
bool IsLabelDefined(int32_t n);
uint32_t LabelAddress(int32_t n);
int32_t LabelOwner(int32_t n);
void SetLabelOwner(int32_t n, int32_t owner);
void BindLabel(int32_t n, uint32_t address);
bool AllLabelsPlaced();
void EmitJump(int32_t n);
void EmitCondJump(int32_t n, bool jump_if_not_equal);
void EmitCompareImm(int reg, int32_t value);

void ResetRegisters();
int CurrentRegister();
int SecondRegister();
void PushRegister();
void PopRegister();
void MoveToRegister(int reg, bool force);
bool IsRegisterBusy(int reg);
void SwapCurrentAndSecond();

void EmitExpr(int32_t node);
void EmitBranch(int32_t node, bool t, int32_t label);
void EmitExprStatement(int32_t node);
void EmitCondition(int32_t node, bool jump_if_true, int32_t label);
void EmitStringLiteral(int32_t node);
void EmitEnter();
void EmitEpilogue(int32_t frame_size);
void EmitReturnJump();
void EmitSwitchEnd(int32_t next, int32_t default_label);
void EmitBuiltinStub(SymbolEntry* symbol, int32_t number);
void EmitTrap(int32_t number);
void EmitFrameInitializer(int32_t value, int32_t type, int32_t offset);
void EmitFrameBytes(int32_t offset, const char* bytes, uint32_t count);
void EmitDataInitializer(int32_t value, int32_t type, uint32_t offset);

// ------------------------------------------------------------ driver and exports

void InitCompiler(const char* path);
void FreeCompiler();

void BeginExports();
// The return type an export of name records, or 0 when there is none.
int32_t ExportedReturnType(const char* name);
bool BindExport(const char* name, uint32_t* address);
void StageExport(const char* name, int32_t type, uint32_t address);
void CommitExports(const uint8_t* image, uint32_t size);
void ClearExports();
void ReleaseLinksOf(const uint8_t* image);

}  // namespace compiler
