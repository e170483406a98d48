// Declarations: storage classes, type specifiers, structures and unions, declarators,
// parameter lists, the storage each declared object receives, initializers and function
// definitions.
#include <cstring>

#include "script/compiler/compiler_host.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

int g_declState;
int g_storageClass;
int32_t g_paramOffset;
int32_t g_frameSize;
uint32_t g_externSize;

namespace {

int32_t g_structCounter;  // structures and unions of the unit, numbered from 1
int32_t g_structScope;    // the number of the structure whose members are read, else 0
int64_t g_runningSize;    // bytes of the members read so far

constexpr int kMaxDeclDepth = 256;
int g_declDepth;

// Bounds the nesting of declarators and structures.
struct DeclNesting {
  DeclNesting() {
    if (++g_declDepth > kMaxDeclDepth) CompileError(ERR_DECLARATION);
  }
  ~DeclNesting() { --g_declDepth; }
};

bool IsFileLevelState(int state) {
  return state == STATE_FILE || state == STATE_FILE_STRUCT || state == STATE_FILE_UNION ||
         state == STATE_FILE_TYPEDEF;
}

int32_t ParseStructOrUnion() {
  const DeclNesting nesting;
  const bool is_struct = g_token == TOKEN_STRUCT;
  const int32_t kind = is_struct ? TYPE_STRUCT : TYPE_UNION;
  const int saved_state = g_declState;
  const int32_t saved_scope = g_structScope;
  const int64_t saved_size = g_runningSize;
  const int member_state = IsFileLevelState(saved_state)
                               ? (is_struct ? STATE_FILE_STRUCT : STATE_FILE_UNION)
                               : (is_struct ? STATE_LOCAL_STRUCT : STATE_LOCAL_UNION);
  const int32_t number = ++g_structCounter;
  // The tag is read with the suffix cleared; what follows it with the enclosing one.
  g_declState = member_state;
  g_nameSuffix = 0;
  NextToken();
  int32_t type;
  if (g_token == TOKEN_IDENT) {
    SymbolEntry* tag = g_symbol;
    const SymbolEntry* global_tag = g_globalSymbol;
    g_declState = saved_state;
    g_nameSuffix = saved_scope;
    NextToken();
    if (g_token != TOKEN_LBRACE) {
      // A tag that the function does not declare is the file-level one.
      const SymbolEntry* found = IsLocalEntry(tag) && tag->kind == SYMBOL_NEW ? global_tag : tag;
      if (found->kind == SYMBOL_NEW) CompileError(ERR_UNDEFINED);
      if (found->kind != SYMBOL_TAG) CompileError(ERR_TYPE);
      return found->value;
    }
    if (tag->kind != SYMBOL_NEW) CompileError(ERR_DECLARATION);
    g_declState = member_state;
    type = MakeNode3(kind, -1, number);
    tag->kind = SYMBOL_TAG;
    tag->value = type;
  } else if (g_token == TOKEN_LBRACE) {
    type = MakeNode3(kind, -1, number);
  } else {
    CompileError(ERR_DECLARATION);
  }
  // The members, with the structure's number as their name suffix.
  g_runningSize = 0;
  g_structScope = number;
  g_nameSuffix = number;
  NextToken();
  while (g_token != TOKEN_RBRACE) {
    ParseDeclaration();
    g_nameSuffix = number;
    NextToken();
  }
  g_pool[type] = static_cast<int32_t>(g_runningSize);
  g_runningSize = saved_size;
  g_structScope = saved_scope;
  g_nameSuffix = saved_scope;
  g_declState = saved_state;
  NextToken();
  return type;
}

// Relinks the derived types made in reading order (each around the one before) so that
// the first one read is outermost and the last one holds base, as declarators nest in C.
void ReverseDeclaratorChain(int32_t base) {
  int32_t previous = base;
  int32_t t = g_type;
  while (t != base) {
    const int32_t next = TypeArg(t, 0);
    g_pool[t] = previous;
    previous = t;
    t = next;
  }
  g_type = previous;
}

void ParseParameterList() {
  g_paramOffset = 4;
  for (;;) {
    g_declState = STATE_LOCAL;
    const int32_t base = ParseTypeSpecifier();
    SymbolEntry* parameter;
    if (base != 0) {
      g_type = base;
      parameter = ParseDeclarator();
      ReverseDeclaratorChain(base);
    } else if (g_token == TOKEN_IDENT) {
      // The old form: a bare name, an int unless declared again before the body.
      parameter = g_symbol;
      g_type = TYPE_INT;
      NextToken();
    } else {
      CompileError(ERR_DECLARATION);
    }
    if (parameter->kind != SYMBOL_NEW) CompileError(ERR_DECLARATION);
    parameter->kind = SYMBOL_LOCAL;
    parameter->type = g_type;
    g_paramOffset += 4;
    parameter->value = g_paramOffset;
    if (g_token != TOKEN_COMMA) break;
    NextToken();
  }
  g_declState = STATE_FILE;
  ExpectToken(TOKEN_RPAREN);
}

// A function suffix "(...)" of the declarator of symbol.
void ParseFunctionSuffix(SymbolEntry* symbol) {
  // Only a new name or a function can be declared a function: the value of any other kind
  // would be taken for a label number.
  if (symbol->kind != SYMBOL_NEW && symbol->kind != SYMBOL_FUNCTION) CompileError(ERR_DECLARATION);
  const int outer = g_declState;
  const int32_t result = g_type;
  if (outer == STATE_FILE) g_poolTop = kPoolWords;
  g_declState = STATE_PARAMETERS;
  NextToken();
  if (g_token == TOKEN_RPAREN) {
    g_declState = outer;
    NextToken();
  } else {
    if (outer != STATE_FILE) CompileError(ERR_DECLARATION);
    symbol->kind = SYMBOL_FUNCTION;
    ParseParameterList();
    // Taken as a first declaration: it is compared with nothing earlier.
    symbol->kind = SYMBOL_NEW;
  }
  if (symbol->value == 0) symbol->value = NewLabel();
  g_type = MakeNode2(TYPE_FUNCTION, result);
}

SymbolEntry* ParseDirectDeclarator() {
  const DeclNesting nesting;
  SymbolEntry* symbol;
  if (g_token == TOKEN_IDENT) {
    symbol = g_symbol;
    NextToken();
  } else if (g_token == TOKEN_LPAREN) {
    NextToken();
    symbol = ParseDeclarator();
    ExpectToken(TOKEN_RPAREN);
  } else {
    CompileError(ERR_DECLARATION);
  }
  for (;;) {
    if (g_token == TOKEN_LBRACKET) {
      NextToken();
      if (g_token == TOKEN_RBRACKET) {
        // [] means a pointer in the old-form parameter declarations only.
        if (g_declState != STATE_PARAMETERS) CompileError(ERR_DECLARATION);
        NextToken();
        g_type = PointerTo(g_type);
        continue;
      }
      const int32_t item = g_type;
      const int32_t count = ParseConstantExpr();
      if (count < 0) CompileError(ERR_DECLARATION);
      ExpectToken(TOKEN_RBRACKET);
      g_type = MakeNode3(TYPE_ARRAY, item, count);
    } else if (g_token == TOKEN_LPAREN) {
      ParseFunctionSuffix(symbol);
    } else {
      return symbol;
    }
  }
}

// An array initializer that is a string literal, for a char array in a frame: its bytes
// are copied, up to the size of the array.
void EmitFrameStringInitializer(int32_t offset, int32_t count) {
  uint32_t start, length;
  do {
    start = g_stringStart;
    length = g_stringLength;
    g_joinString = true;
    NextToken();
  } while (g_token == TOKEN_STRING);
  const uint32_t n = length < static_cast<uint32_t>(count) ? length : static_cast<uint32_t>(count);
  EmitFrameBytes(offset, TextAt(start), n);
}

bool IsCharType(int32_t t) { return t == TYPE_CHAR || t == TYPE_UCHAR; }

// The value of an object of the data area must be known to the compiler.
void CheckDataValue(int32_t value, int32_t t) {
  const int32_t kind = NodeKind(value);
  if (kind == NODE_CONST) return;
  if (IsPointerType(t)) {
    if (kind == NODE_FUNCTION || kind == NODE_STRING) return;
    if (kind == NODE_ADDRESS && NodeKind(NodeArg(value, 0)) == NODE_GLOBAL) return;
  }
  CompileError(ERR_TYPE);
}

// The initializer of an object of type t at where: a frame offset in state 5, else the
// object's offset in the image.
void ParseInitializer(int state, int32_t t, int32_t where) {
  if (IsScalarType(t)) {
    const int32_t saved_bottom = g_poolBottom, saved_top = g_poolTop;
    int32_t value = ParseAssignment();
    if (state == STATE_LOCAL) {
      value = MakeRvalue(value);
      if (t == TYPE_FLOAT && g_type != TYPE_FLOAT) value = MakeNode2(NODE_ITOF, value);
      if (t != TYPE_FLOAT && g_type == TYPE_FLOAT) value = MakeNode2(NODE_FTOI, value);
      EmitFrameInitializer(value, t, where);
    } else {
      if (g_type > 0 && TypeKind(g_type) == TYPE_ARRAY && NodeKind(value) != NODE_STRING)
        value = MakeRvalue(value);
      CheckDataValue(value, t);
      EmitDataInitializer(value, t, static_cast<uint32_t>(where));
    }
    g_poolBottom = saved_bottom;
    g_poolTop = saved_top;
    return;
  }
  if (t <= 0 || TypeKind(t) != TYPE_ARRAY) CompileError(ERR_TYPE);
  const int32_t item = TypeArg(t, 0);
  const int32_t count = TypeArg(t, 1);
  const int32_t item_size = SizeOfType(item);
  const bool brace = g_token == TOKEN_LBRACE;
  if (brace) NextToken();
  if (state == STATE_LOCAL && IsCharType(item) && g_token == TOKEN_STRING) {
    EmitFrameStringInitializer(where, count);
  } else {
    for (int32_t i = 0; i < count; ++i) {
      if (g_token == TOKEN_COMMA) {
        NextToken();  // the item is left as it is
        continue;
      }
      ParseInitializer(state, item, where + i * item_size);
      if (g_token == TOKEN_RBRACE || g_token == TOKEN_SEMICOLON) break;
      if (g_token != TOKEN_COMMA) {
        if (i + 1 < count) CompileError(ERR_TYPE);
        break;
      }
      if (i + 1 < count || brace) NextToken();
    }
  }
  if (brace) {
    if (g_token != TOKEN_RBRACE) CompileError(ERR_TYPE);
    NextToken();
  }
}

void CheckSize(int64_t size) {
  if (size > kMaxObjectSize) CompileError(ERR_DECLARATION);
}

}  // namespace

void ResetParser() {
  g_poolBottom = 1;
  g_poolTop = kPoolWords;
  g_type = TYPE_INT;
  g_declState = STATE_BETWEEN;
  g_storageClass = CLASS_NONE;
  g_paramOffset = 0;
  g_frameSize = 0;
  g_externSize = 0;
  g_structCounter = 0;
  g_structScope = 0;
  g_runningSize = 0;
  g_declDepth = 0;
  ResetExpressions();
  ResetStatements();
}

int32_t ParseTypeSpecifier() {
  switch (g_token) {
    case TOKEN_UNSIGNED:
    case TOKEN_SIGNED: {
      const bool is_unsigned = g_token == TOKEN_UNSIGNED;
      NextToken();
      int32_t t = is_unsigned ? TYPE_UINT : TYPE_INT;
      if (g_token == TOKEN_INT) {
        NextToken();
      } else if (g_token == TOKEN_CHAR) {
        NextToken();
        t = is_unsigned ? TYPE_UCHAR : TYPE_CHAR;
      } else if (g_token == TOKEN_SHORT || g_token == TOKEN_LONG) {
        if (g_token == TOKEN_SHORT) t = is_unsigned ? TYPE_USHORT : TYPE_SHORT;
        NextToken();
        if (g_token == TOKEN_INT) NextToken();
      }
      return t;
    }
    case TOKEN_SHORT:
    case TOKEN_LONG: {
      const int32_t t = g_token == TOKEN_SHORT ? TYPE_SHORT : TYPE_INT;
      NextToken();
      if (g_token == TOKEN_INT) NextToken();
      return t;
    }
    case TOKEN_CHAR: NextToken(); return TYPE_CHAR;
    case TOKEN_INT: NextToken(); return TYPE_INT;
    case TOKEN_FLOAT: NextToken(); return TYPE_FLOAT;
    case TOKEN_STRUCT:
    case TOKEN_UNION: return ParseStructOrUnion();
    case TOKEN_IDENT: {
      const SymbolEntry* e = ResolvedSymbol();
      if (e->kind == SYMBOL_TYPEDEF) {
        NextToken();
        return e->type;
      }
      break;
    }
    default: break;
  }
  return g_declState == STATE_LOCAL ? 0 : TYPE_INT;
}

SymbolEntry* ParseDeclarator() {
  int stars = 0;
  while (g_token == TOKEN_STAR) {
    ++stars;
    NextToken();
  }
  SymbolEntry* symbol = ParseDirectDeclarator();
  while (stars-- > 0) g_type = PointerTo(g_type);
  return symbol;
}

int32_t ParseTypeName() {
  const DeclNesting nesting;
  const int32_t base = ParseTypeSpecifier();
  g_type = base;
  ParseAbstractDeclarator();
  ReverseDeclaratorChain(base);
  return g_type;
}

void ParseAbstractDeclarator() {
  const DeclNesting nesting;
  int stars = 0;
  while (g_token == TOKEN_STAR) {
    ++stars;
    NextToken();
  }
  if (g_token == TOKEN_LPAREN) {
    NextToken();
    if (g_token == TOKEN_RPAREN) {
      NextToken();
      g_type = MakeNode2(TYPE_FUNCTION, g_type);
    } else {
      ParseAbstractDeclarator();
      ExpectToken(TOKEN_RPAREN);
    }
  }
  for (;;) {
    if (g_token == TOKEN_LBRACKET) {
      NextToken();
      const int32_t item = g_type;
      const int32_t count = ParseConstantExpr();
      if (count < 0) CompileError(ERR_DECLARATION);
      ExpectToken(TOKEN_RBRACKET);
      g_type = MakeNode3(TYPE_ARRAY, item, count);
    } else if (g_token == TOKEN_LPAREN) {
      NextToken();
      ExpectToken(TOKEN_RPAREN);
      g_type = MakeNode2(TYPE_FUNCTION, g_type);
    } else {
      break;
    }
  }
  while (stars-- > 0) g_type = PointerTo(g_type);
}

void DeclareFunction(SymbolEntry* symbol) {
  if (g_declState != STATE_FILE || !IsFunctionType(g_type)) CompileError(ERR_DECLARATION);
  const int32_t result = TypeArg(g_type, 0);
  if (symbol->kind == SYMBOL_FUNCTION) {
    CheckTypesMatch(symbol->type, result);
  } else if (symbol->kind != SYMBOL_NEW) {
    CompileError(ERR_DECLARATION);
  }
  symbol->kind = SYMBOL_FUNCTION;
  symbol->type = result;
}

void DeclareVariable(SymbolEntry* symbol) {
  const int32_t t = g_type;
  if (IsFunctionType(t)) {
    DeclareFunction(symbol);
    return;
  }
  const int state = g_declState;
  if (symbol->kind != SYMBOL_NEW) {
    const bool again =
        (state == STATE_PARAMETERS && symbol->kind == SYMBOL_LOCAL && symbol->type == TYPE_INT &&
         symbol->value > 0) ||
        ((state == STATE_FILE_STRUCT || state == STATE_LOCAL_STRUCT) &&
         symbol->kind == SYMBOL_MEMBER && symbol->value == g_runningSize) ||
        ((state == STATE_FILE_UNION || state == STATE_LOCAL_UNION) &&
         symbol->kind == SYMBOL_MEMBER && symbol->value == 0);
    if (!again) CompileError(ERR_DECLARATION);
  } else if (state == STATE_PARAMETERS) {
    // A declaration between ")" and "{" can only declare a parameter again.
    CompileError(ERR_DECLARATION);
  }
  switch (state) {
    case STATE_FILE:
    case STATE_STATIC_LOCAL: {
      const int32_t size = SizeOfType(t);
      symbol->type = t;
      symbol->kind = SYMBOL_GLOBAL;
      if (state == STATE_FILE && g_storageClass == CLASS_EXTERN) {
        if (static_cast<uint64_t>(g_externSize) + static_cast<uint32_t>(size) > ExternHeapSize())
          CompileError(ERR_HEAP);
        symbol->value = static_cast<int32_t>(
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ExternHeapBase())) + g_externSize);
        g_externSize += static_cast<uint32_t>(size);
        return;
      }
      const uint32_t offset = ReserveData(static_cast<uint32_t>(size));
      symbol->value = static_cast<int32_t>(ImageAddress(offset));
      if (g_token == TOKEN_ASSIGN) {
        g_declState = STATE_STATEMENTS;
        NextToken();
        ParseInitializer(state, t, static_cast<int32_t>(offset));
        g_declState = state;
      }
      return;
    }
    case STATE_FILE_STRUCT:
    case STATE_LOCAL_STRUCT: {
      const int32_t size = SizeOfType(t);
      symbol->kind = SYMBOL_MEMBER;
      symbol->type = t;
      symbol->value = static_cast<int32_t>(g_runningSize);
      g_runningSize += size;
      CheckSize(g_runningSize);
      return;
    }
    case STATE_FILE_UNION:
    case STATE_LOCAL_UNION: {
      const int32_t size = SizeOfType(t);
      symbol->kind = SYMBOL_MEMBER;
      symbol->type = t;
      symbol->value = 0;
      if (size > g_runningSize) g_runningSize = size;
      return;
    }
    case STATE_PARAMETERS:
      if (!IsScalarType(t)) CompileError(ERR_TYPE);
      symbol->type = t;
      return;
    case STATE_LOCAL: {
      const int32_t size = SizeOfType(t);
      // The frame lies below r6 - 20; its offsets must stay within 32 bits.
      CheckSize(static_cast<int64_t>(g_frameSize) + size + 20);
      g_frameSize += size;
      symbol->kind = SYMBOL_LOCAL;
      symbol->type = t;
      symbol->value = -20 - g_frameSize;
      if (g_token == TOKEN_ASSIGN) {
        g_declState = STATE_STATEMENTS;
        NextToken();
        ParseInitializer(STATE_LOCAL, t, symbol->value);
        g_declState = state;
      }
      return;
    }
    case STATE_FILE_TYPEDEF:
    case STATE_LOCAL_TYPEDEF:
      symbol->kind = SYMBOL_TYPEDEF;
      symbol->type = t;
      return;
    default: CompileError(ERR_DECLARATION);
  }
}

void ParseFunction(SymbolEntry* symbol) {
  if (!IsFunctionType(g_type)) CompileError(ERR_DECLARATION);
  DefineLabel(symbol->value);
  if (g_storageClass == CLASS_EXTERN && Emitting())
    StageExport(symbol->name, TypeArg(g_type, 0), LabelAddress(symbol->value));
  BeginFunction();
  g_paramOffset = 0;
  DeclareFunction(symbol);
  // Declarations before the body declare the parameters of the old form again.
  g_declState = STATE_PARAMETERS;
  while (g_token != TOKEN_LBRACE) {
    ParseDeclaration();
    NextToken();
  }
  g_frameSize = 0;
  g_reachable = true;
  EmitEnter();
  g_declState = STATE_STATEMENTS;
  NextToken();
  while (g_token != TOKEN_RBRACE) ParseStatement();
  EndFunction(g_frameSize);
}

void ParseDeclaration() {
  const int saved_class = g_storageClass;
  g_storageClass = CLASS_NONE;
  if (g_token == TOKEN_STATIC) {
    if (g_declState == STATE_LOCAL) {
      g_declState = STATE_STATIC_LOCAL;
      g_storageClass = CLASS_STATIC_LOCAL;
    } else if (g_declState == STATE_FILE) {
      g_storageClass = CLASS_STATIC;
    } else {
      CompileError(ERR_DECLARATION);
    }
    NextToken();
  } else if (g_token == TOKEN_EXTERN) {
    g_storageClass = CLASS_EXTERN;
    NextToken();
  } else if (g_token == TOKEN_TYPEDEF) {
    if (g_declState == STATE_FILE) g_declState = STATE_FILE_TYPEDEF;
    else if (g_declState == STATE_LOCAL) g_declState = STATE_LOCAL_TYPEDEF;
    else CompileError(ERR_DECLARATION);
    NextToken();
  }
  g_nameSuffix = g_structScope;
  const int32_t base = ParseTypeSpecifier();
  if (base != 0 && g_token != TOKEN_SEMICOLON) {
    for (bool first = true;; first = false) {
      g_type = base;
      SymbolEntry* symbol = ParseDeclarator();
      ReverseDeclaratorChain(base);
      if (g_pendingBuiltin >= 0) {
        EmitBuiltinStub(symbol, g_pendingBuiltin);
        g_pendingBuiltin = -1;
        break;
      }
      if (g_paramOffset != 0 && !first) CompileError(ERR_DECLARATION);
      if (g_paramOffset != 0 || g_token == TOKEN_LBRACE) {
        ParseFunction(symbol);
        g_storageClass = saved_class;
        return;
      }
      DeclareVariable(symbol);
      if (g_token != TOKEN_COMMA) break;
      NextToken();
    }
  }
  if (g_token != TOKEN_SEMICOLON) CompileError(ERR_DECLARATION);
  g_nameSuffix = 0;
  if (g_declState == STATE_FILE_TYPEDEF) g_declState = STATE_FILE;
  if (g_declState == STATE_STATIC_LOCAL || g_declState == STATE_LOCAL_TYPEDEF)
    g_declState = STATE_LOCAL;
  g_storageClass = saved_class;
}

}  // namespace compiler
