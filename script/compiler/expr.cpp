// The expression parser: recursive descent over the 15 precedence levels into expression
// trees of the node pool, with the language's conversions, type rules and constant folding.
// Every parsing function leaves the type of what it parsed in g_type.
#include "script/compiler/compiler_internal.h"

namespace compiler {

namespace {

// Each level of parentheses counts twice (a conditional and a unary expression), so this
// allows 256 of them.
constexpr int kMaxExprDepth = 512;
int g_exprDepth;

// Bounds the nesting of expressions, so that no source can exhaust the native stack.
struct ExprNesting {
  ExprNesting() {
    if (++g_exprDepth > kMaxExprDepth) CompileError(ERR_EXPRESSION);
  }
  ~ExprNesting() { --g_exprDepth; }
};

bool IsConstant(int32_t n) { return NodeKind(n) == NODE_CONST; }
uint32_t ConstantValue(int32_t n) { return static_cast<uint32_t>(NodeArg(n, 0)); }
bool IsFloatConstant(int32_t n) { return NodeArg(n, 1) != 0; }

// The float value of a constant: an integer constant converted.
float ConstantAsFloat(int32_t n) {
  return IsFloatConstant(n) ? BitsFloat(ConstantValue(n))
                            : IntToFloat(static_cast<int32_t>(ConstantValue(n)));
}

int32_t FoldIntegers(int32_t op, int32_t l, int32_t r, int32_t lt, int32_t rt) {
  const uint32_t a = ConstantValue(l), b = ConstantValue(r);
  uint32_t v = 0;
  g_type = TYPE_INT;
  switch (op) {
    case NODE_MUL: v = a * b; break;
    case NODE_DIV:
    case NODE_MOD:
      if (b == 0) CompileError(ERR_DIVIDE_BY_ZERO);
      v = op == NODE_DIV ? SignedQuotient(a, b) : SignedRemainder(a, b);
      break;
    case NODE_SAR: v = ShiftRightArithmetic(a, b); break;
    case NODE_SHL: v = ShiftLeft(a, b); break;
    case NODE_AND: v = a & b; break;
    case NODE_OR: v = a | b; break;
    case NODE_XOR: v = a ^ b; break;
    case NODE_ADD:
      if (IsPointerType(lt)) {
        v = a + b * static_cast<uint32_t>(SizeOfType(TypeArg(lt, 0)));
        g_type = lt;
      } else if (IsPointerType(rt)) {
        v = a * static_cast<uint32_t>(SizeOfType(TypeArg(rt, 0))) + b;
        g_type = rt;
      } else {
        v = a + b;
      }
      break;
    case NODE_SUB:
      if (IsPointerType(lt)) {
        v = a - b * static_cast<uint32_t>(SizeOfType(TypeArg(lt, 0)));
        g_type = lt;
      } else {
        v = a - b;
      }
      break;
    default: CompileError(ERR_INTERNAL);
  }
  return MakeConstant(v, false);
}

int32_t FoldFloats(int32_t op, int32_t l, int32_t r) {
  const float a = ConstantAsFloat(l), b = ConstantAsFloat(r);
  float v;
  switch (op) {
    case NODE_MUL: v = a * b; break;
    case NODE_DIV: v = a / b; break;
    case NODE_MOD: v = FloatRemainder(a, b); break;
    case NODE_ADD: v = a + b; break;
    case NODE_SUB: v = a - b; break;
    default: CompileError(ERR_TYPE);
  }
  g_type = TYPE_FLOAT;
  return MakeConstant(FloatBits(v), true);
}

int32_t ToFloat(int32_t n, int32_t t) { return t == TYPE_FLOAT ? n : MakeNode2(NODE_ITOF, n); }

// x times the size of the type that the pointer type p points to.
int32_t Scaled(int32_t x, int32_t xt, int32_t p) {
  return MakeBinary(NODE_MUL, x, MakeConstant(static_cast<uint32_t>(SizeOfType(TypeArg(p, 0))), false),
                    xt, TYPE_INT);
}

// The function type of a function symbol, for node 14.
int32_t FunctionTypeOf(const SymbolEntry* e) { return MakeNode2(TYPE_FUNCTION, e->type); }

int32_t ParseUnary();
int32_t ParseCommaExpr();
int32_t ParseConditional();

int32_t ParseCall(int32_t callee) {
  if (!IsFunctionType(g_type)) CompileError(ERR_TYPE);
  int32_t result = TypeArg(g_type, 0);
  NextToken();
  int32_t list = 0;
  while (g_token != TOKEN_RPAREN) {
    const int32_t arg = MakeRvalue(ParseAssignment());
    list = MakeNode2(arg, list);
    if (g_token != TOKEN_COMMA) break;
    NextToken();
  }
  ExpectToken(TOKEN_RPAREN);
  if (result == TYPE_CHAR || result == TYPE_SHORT) result = TYPE_INT;
  if (result == TYPE_UCHAR || result == TYPE_USHORT) result = TYPE_UINT;
  g_type = result;
  return MakeNode3(NODE_CALL, callee, list);
}

int32_t ParseMember(int32_t node) {
  if (g_type <= 0 || (TypeKind(g_type) != TYPE_STRUCT && TypeKind(g_type) != TYPE_UNION))
    CompileError(ERR_TYPE);
  g_nameSuffix = TypeArg(g_type, 1);
  NextToken();
  g_nameSuffix = 0;
  const SymbolEntry* member = ResolvedSymbol();
  if (g_token != TOKEN_IDENT || member->kind != SYMBOL_MEMBER) CompileError(ERR_TYPE);
  NextToken();
  g_type = member->type;
  const int32_t offset = member->value;
  switch (NodeKind(node)) {
    case NODE_LOCAL: return MakeNode2(NODE_LOCAL, NodeArg(node, 0) + offset);
    case NODE_OBJECT:
      if (offset == 0) return node;
      return MakeNode2(NODE_OBJECT, MakeNode3(NODE_ADD, NodeArg(node, 0),
                                               MakeConstant(static_cast<uint32_t>(offset), false)));
    default:
      return MakeNode2(NODE_OBJECT,
                       MakeNode3(NODE_ADD, node, MakeConstant(static_cast<uint32_t>(offset), false)));
  }
}

// The postfix operators after a primary expression.
int32_t ParsePostfix(int32_t node) {
  for (;;) {
    if (g_token == TOKEN_LBRACKET) {
      node = MakeRvalue(node);
      const int32_t lt = g_type;
      NextToken();
      const int32_t index = ParseExpression();
      const int32_t it = g_type;
      ExpectToken(TOKEN_RBRACKET);
      node = MakeDeref(MakeBinary(NODE_ADD, node, index, lt, it));
    } else if (g_token == TOKEN_LPAREN) {
      node = ParseCall(node);
    } else if (g_token == TOKEN_DOT) {
      node = ParseMember(node);
    } else if (g_token == TOKEN_ARROW) {
      node = ParseMember(MakeDeref(MakeRvalue(node)));
    } else {
      break;
    }
  }
  // A function used as a value is a pointer to it.
  if (NodeKind(node) == NODE_FUNCTION) g_type = PointerTo(g_type);
  return node;
}

int32_t ParseIdentifier() {
  SymbolEntry* e = ResolvedSymbol();
  NextToken();
  switch (e->kind) {
    case SYMBOL_GLOBAL:
      g_type = e->type;
      return MakeNode3(NODE_GLOBAL, e->value, SymbolIndex(e));
    case SYMBOL_LOCAL:
      g_type = e->type;
      return MakeNode2(NODE_LOCAL, e->value);
    case SYMBOL_FUNCTION:
      g_type = FunctionTypeOf(e);
      return MakeNode2(NODE_FUNCTION, SymbolIndex(e));
    case SYMBOL_NEW: {
      // A call declares the function it names, returning int or the type its export has.
      const int32_t exported = ExportedReturnType(e->name);
      if (g_token != TOKEN_LPAREN && exported == 0) break;
      e->kind = SYMBOL_FUNCTION;
      e->type = exported != 0 ? exported : TYPE_INT;
      e->value = NewLabel();
      g_type = FunctionTypeOf(e);
      return MakeNode2(NODE_FUNCTION, SymbolIndex(e));
    }
    default: break;
  }
  CompileError(ERR_UNDEFINED);
}

int32_t ParsePrimary() {
  switch (g_token) {
    case TOKEN_NUMBER: {
      const int32_t n = MakeConstant(g_tokenValue, g_tokenFloat);
      g_type = g_tokenFloat ? TYPE_FLOAT : TYPE_INT;
      NextToken();
      return n;
    }
    case TOKEN_STRING: {
      uint32_t start, length;
      do {
        start = g_stringStart;
        length = g_stringLength;
        g_joinString = true;
        NextToken();
      } while (g_token == TOKEN_STRING);
      g_type = MakeNode3(TYPE_ARRAY, TYPE_CHAR, static_cast<int32_t>(length));
      return MakeNode3(NODE_STRING, static_cast<int32_t>(start), static_cast<int32_t>(length));
    }
    case TOKEN_IDENT: return ParseIdentifier();
    case TOKEN_LPAREN: {
      NextToken();
      if (IsTypeStart()) {
        const int32_t cast = ParseTypeName();
        ExpectToken(TOKEN_RPAREN);
        int32_t n = ParseUnary();
        const bool to_float = cast == TYPE_FLOAT, from_float = g_type == TYPE_FLOAT;
        if (IsBasicType(cast) && IsBasicType(g_type) && to_float != from_float) {
          n = MakeRvalue(n);
          n = MakeNode2(to_float ? NODE_ITOF : NODE_FTOI, n);
        }
        g_type = cast;
        return n;
      }
      const int32_t n = ParseCommaExpr();
      ExpectToken(TOKEN_RPAREN);
      return n;
    }
    default: CompileError(ERR_EXPRESSION);
  }
}

// ++ and -- on an object: post selects the postfix form.
int32_t MakeStep(int32_t node, bool post, bool increment) {
  CheckLvalue(node);
  const int32_t t = g_type;
  if (t == TYPE_CHAR || t == TYPE_UCHAR || t == TYPE_SHORT || t == TYPE_USHORT) {
    const bool half = t == TYPE_SHORT || t == TYPE_USHORT;
    const int32_t base = half ? NODE_POSTINC_16 : NODE_POSTINC_8;
    g_type = TYPE_INT;
    return MakeNode2(base + (increment ? 0 : 2) + (post ? 0 : 1), node);
  }
  if (t == TYPE_FLOAT) {
    // A float steps by 1.0 in value.
    return MakeNode3(post ? NODE_FLOAT_POSTOP : NODE_FLOAT_PREOP, node, increment ? 1 : -1);
  }
  const int32_t step = IsPointerType(t) ? SizeOfType(TypeArg(t, 0)) : 1;
  return MakeNode3(post ? NODE_POSTOP : NODE_PREOP, node, increment ? step : -step);
}

int32_t ParseSizeof() {
  NextToken();
  int32_t size;
  if (g_token == TOKEN_LPAREN) {
    NextToken();
    if (IsTypeStart()) {
      size = SizeOfType(ParseTypeName());
      ExpectToken(TOKEN_RPAREN);
    } else {
      const int32_t n = ParseCommaExpr();
      ExpectToken(TOKEN_RPAREN);
      ParsePostfix(n);
      size = SizeOfType(g_type);
    }
  } else {
    ParseUnary();
    size = SizeOfType(g_type);
  }
  g_type = TYPE_INT;
  return MakeConstant(static_cast<uint32_t>(size), false);
}

int32_t ParseUnary() {
  const ExprNesting nesting;
  const int32_t op = g_token;
  switch (op) {
    case TOKEN_NOT: {
      NextToken();
      const int32_t n = MakeRvalue(ParseUnary());
      return MakeNode2(NODE_LNOT, n);
    }
    case TOKEN_TILDE:
    case TOKEN_MINUS: {
      NextToken();
      const int32_t n = MakeRvalue(ParseUnary());
      if (!IsBasicType(g_type)) CompileError(ERR_TYPE);
      if (IsConstant(n)) {
        uint32_t v = ConstantValue(n);
        if (op == TOKEN_TILDE) v = ~v;
        else v = IsFloatConstant(n) ? NegateFloatBits(v) : 0u - v;
        return MakeConstant(v, IsFloatConstant(n));
      }
      if (op == TOKEN_TILDE) return MakeNode2(NODE_COMPL, n);
      return MakeNode2(g_type == TYPE_FLOAT ? NODE_FNEG : NODE_NEG, n);
    }
    case TOKEN_STAR:
      NextToken();
      return MakeDeref(MakeRvalue(ParseUnary()));
    case TOKEN_AMP: {
      NextToken();
      const int32_t n = ParseUnary();
      switch (NodeKind(n)) {
        case NODE_FUNCTION: return n;
        case NODE_GLOBAL:
        case NODE_LOCAL: g_type = PointerTo(g_type); return MakeNode2(NODE_ADDRESS, n);
        case NODE_OBJECT: g_type = PointerTo(g_type); return NodeArg(n, 0);
        default: CompileError(ERR_NOT_OBJECT);
      }
    }
    case TOKEN_INC:
    case TOKEN_DEC:
      NextToken();
      return MakeStep(ParseUnary(), false, op == TOKEN_INC);
    case TOKEN_SIZEOF: return ParseSizeof();
    default: break;
  }
  const int32_t n = ParsePostfix(ParsePrimary());
  if (g_token == TOKEN_INC || g_token == TOKEN_DEC) {
    const bool increment = g_token == TOKEN_INC;
    NextToken();
    return MakeStep(n, true, increment);
  }
  return n;
}

// One binary level of MakeBinary operators: next parses the operands.
template <int32_t (*next)()>
int32_t ParseBinaryLevel(int32_t op1, int32_t op2, int32_t op3) {
  int32_t l = next();
  while (g_token == op1 || g_token == op2 || g_token == op3) {
    const int32_t op = g_token;
    l = MakeRvalue(l);
    const int32_t lt = g_type;
    NextToken();
    const int32_t r = MakeRvalue(next());
    l = MakeBinary(op, l, r, lt, g_type);
  }
  return l;
}

int32_t ParseMultiplicative() {
  return ParseBinaryLevel<ParseUnary>(TOKEN_STAR, TOKEN_SLASH, TOKEN_PERCENT);
}
int32_t ParseAdditive() {
  return ParseBinaryLevel<ParseMultiplicative>(TOKEN_PLUS, TOKEN_MINUS, TOKEN_MINUS);
}
int32_t ParseShift() { return ParseBinaryLevel<ParseAdditive>(TOKEN_SHL, TOKEN_SHR, TOKEN_SHR); }

int32_t ParseRelational() {
  int32_t l = ParseShift();
  while (g_token == TOKEN_LT || g_token == TOKEN_LE || g_token == TOKEN_GT || g_token == TOKEN_GE) {
    int32_t kind = g_token;
    l = MakeRvalue(l);
    const int32_t lt = g_type;
    NextToken();
    int32_t r = MakeRvalue(ParseShift());
    const int32_t rt = g_type;
    if (lt == TYPE_FLOAT || rt == TYPE_FLOAT) {
      l = ToFloat(l, lt);
      r = ToFloat(r, rt);
      kind += 2;
    } else if (lt != TYPE_INT || rt != TYPE_INT) {
      kind += 1;
    }
    l = MakeNode3(kind, l, r);
    g_type = TYPE_INT;
  }
  return l;
}

int32_t ParseEquality() {
  int32_t l = ParseRelational();
  while (g_token == TOKEN_EQ || g_token == TOKEN_NE) {
    const int32_t kind = g_token;
    l = MakeRvalue(l);
    NextToken();
    const int32_t r = MakeRvalue(ParseRelational());
    l = MakeNode3(kind, l, r);
    g_type = TYPE_INT;
  }
  return l;
}

int32_t ParseBitAnd() { return ParseBinaryLevel<ParseEquality>(TOKEN_AMP, TOKEN_AMP, TOKEN_AMP); }
int32_t ParseBitXor() { return ParseBinaryLevel<ParseBitAnd>(TOKEN_CARET, TOKEN_CARET, TOKEN_CARET); }
int32_t ParseBitOr() { return ParseBinaryLevel<ParseBitXor>(TOKEN_BAR, TOKEN_BAR, TOKEN_BAR); }

template <int32_t (*next)()>
int32_t ParseLogicalLevel(int32_t op) {
  int32_t l = next();
  while (g_token == op) {
    l = MakeRvalue(l);
    NextToken();
    const int32_t r = MakeRvalue(next());
    l = MakeNode3(op, l, r);
    g_type = TYPE_INT;
  }
  return l;
}

int32_t ParseLogicalAnd() { return ParseLogicalLevel<ParseBitOr>(TOKEN_ANDAND); }
int32_t ParseLogicalOr() { return ParseLogicalLevel<ParseLogicalAnd>(TOKEN_OROR); }

int32_t ParseConditional() {
  const ExprNesting nesting;
  int32_t c = ParseLogicalOr();
  if (g_token != TOKEN_QUESTION) return c;
  c = MakeRvalue(c);
  NextToken();
  const int32_t a = MakeRvalue(ParseConditional());
  const int32_t at = g_type;
  ExpectToken(TOKEN_COLON);
  const int32_t b = MakeRvalue(ParseConditional());
  const int32_t bt = g_type;
  if (IsConstant(c)) {
    const bool then = ConstantValue(c) != 0;
    g_type = then ? at : bt;
    return then ? a : b;
  }
  g_type = bt == TYPE_INT || (bt == TYPE_UINT && at != TYPE_INT) ? at : bt;
  return MakeNode4(NODE_COND, c, a, b);
}

int32_t MakeCompoundAssign(int32_t l, int32_t lt, int32_t op, int32_t r, int32_t rt) {
  if (!IsBasicType(rt)) CompileError(ERR_TYPE);
  int32_t kind = NODE_COMPOUND_32;
  int32_t type = lt;
  if (lt == TYPE_FLOAT) {
    r = ToFloat(r, rt);
    switch (op) {
      case NODE_MUL: op = NODE_FMUL; break;
      case NODE_DIV: op = NODE_FDIV; break;
      case NODE_MOD: op = NODE_FMOD; break;
      case NODE_ADD: op = NODE_FADD; break;
      case NODE_SUB: op = NODE_FSUB; break;
      default: CompileError(ERR_TYPE);
    }
  } else if (IsPointerType(lt)) {
    if (op != NODE_ADD && op != NODE_SUB) CompileError(ERR_TYPE);
    r = Scaled(r, rt, lt);
  } else if (IsBasicType(lt)) {
    if (rt == TYPE_FLOAT) {
      r = MakeNode2(NODE_FTOI, r);
      rt = TYPE_INT;
    }
    if ((IsUnsignedType(lt) || IsUnsignedType(rt)) &&
        (op == NODE_MUL || op == NODE_DIV || op == NODE_MOD || op == NODE_SAR || op == NODE_SHL))
      op += 1;
    switch (lt) {
      case TYPE_CHAR: kind = NODE_COMPOUND_S8; type = TYPE_INT; break;
      case TYPE_UCHAR: kind = NODE_COMPOUND_U8; type = TYPE_UINT; break;
      case TYPE_SHORT: kind = NODE_COMPOUND_S16; type = TYPE_INT; break;
      case TYPE_USHORT: kind = NODE_COMPOUND_U16; type = TYPE_UINT; break;
      default: break;
    }
  } else {
    CompileError(ERR_TYPE);
  }
  g_type = type;
  return MakeNode4(kind, l, r, op);
}

bool IsCompoundAssignToken(int32_t op) {
  switch (op) {
    case TOKEN_MUL_ASSIGN:
    case TOKEN_DIV_ASSIGN:
    case TOKEN_MOD_ASSIGN:
    case TOKEN_ADD_ASSIGN:
    case TOKEN_SUB_ASSIGN:
    case TOKEN_SHR_ASSIGN:
    case TOKEN_SHL_ASSIGN:
    case TOKEN_AND_ASSIGN:
    case TOKEN_OR_ASSIGN:
    case TOKEN_XOR_ASSIGN: return true;
    default: return false;
  }
}

int32_t ParseCommaExpr() {
  int32_t n = ParseAssignment();
  while (g_token == TOKEN_COMMA) {
    NextToken();
    const int32_t r = MakeRvalue(ParseAssignment());
    n = MakeNode3(NODE_COMMA, n, r);
  }
  return n;
}

}  // namespace

void ResetExpressions() { g_exprDepth = 0; }

bool IsTypeStart() {
  switch (g_token) {
    case TOKEN_INT:
    case TOKEN_CHAR:
    case TOKEN_SHORT:
    case TOKEN_LONG:
    case TOKEN_FLOAT:
    case TOKEN_SIGNED:
    case TOKEN_UNSIGNED:
    case TOKEN_STRUCT:
    case TOKEN_UNION: return true;
    case TOKEN_IDENT: return ResolvedSymbol()->kind == SYMBOL_TYPEDEF;
    default: return false;
  }
}

SymbolEntry* ResolvedSymbol() {
  if (IsLocalEntry(g_symbol) && g_symbol->kind == SYMBOL_NEW) return g_globalSymbol;
  return g_symbol;
}

int32_t MakeRvalue(int32_t node) {
  const int32_t t = g_type;
  const int32_t kind = NodeKind(node);
  if (t > 0 && TypeKind(t) == TYPE_ARRAY) {
    g_type = PointerTo(TypeArg(t, 0));
    return kind == NODE_OBJECT ? NodeArg(node, 0) : MakeNode2(NODE_ADDRESS, node);
  }
  if (kind != NODE_GLOBAL && kind != NODE_LOCAL && kind != NODE_OBJECT) return node;
  int32_t width = 0;  // 0 for 32 bits, then signed byte, unsigned byte, signed and unsigned half
  switch (t) {
    case TYPE_CHAR: width = 1; g_type = TYPE_INT; break;
    case TYPE_UCHAR: width = 2; g_type = TYPE_UINT; break;
    case TYPE_SHORT: width = 3; g_type = TYPE_INT; break;
    case TYPE_USHORT: width = 4; g_type = TYPE_UINT; break;
    case TYPE_INT:
    case TYPE_UINT:
    case TYPE_FLOAT: break;
    default:
      if (!IsPointerType(t)) CompileError(ERR_TYPE);
      break;
  }
  // The object node becomes the matching load in place: 1 to 2..6, 7 to 8..12, 15 to 16..20.
  g_pool[node - 1] = kind + 1 + width;
  return node;
}

void CheckLvalue(int32_t node) {
  const int32_t kind = NodeKind(node);
  if ((kind != NODE_GLOBAL && kind != NODE_LOCAL && kind != NODE_OBJECT) || !IsScalarType(g_type))
    CompileError(ERR_NOT_OBJECT);
}

int32_t MakeDeref(int32_t node) {
  const int32_t t = g_type;
  if (IsPointerType(t)) {
    g_type = TypeArg(t, 0);
  } else if (t == TYPE_INT || t == TYPE_UINT || t == TYPE_SHORT || t == TYPE_USHORT) {
    g_type = TYPE_CHAR;
  } else {
    CompileError(ERR_TYPE);
  }
  if (NodeKind(node) == NODE_ADDRESS) {
    const int32_t object = NodeArg(node, 0);
    const int32_t kind = NodeKind(object);
    // The address of a string literal is a value, not an object to give back.
    if (kind == NODE_GLOBAL || kind == NODE_LOCAL || kind == NODE_OBJECT) return object;
  }
  return MakeNode2(NODE_OBJECT, node);
}

int32_t MakeBinary(int32_t op, int32_t l, int32_t r, int32_t lt, int32_t rt) {
  if (IsConstant(l) && IsConstant(r)) {
    if (!IsFloatConstant(l) && !IsFloatConstant(r)) return FoldIntegers(op, l, r, lt, rt);
    return FoldFloats(op, l, r);
  }
  if (lt == TYPE_FLOAT || rt == TYPE_FLOAT) {
    if (!IsBasicType(lt) || !IsBasicType(rt)) CompileError(ERR_TYPE);
    l = ToFloat(l, lt);
    r = ToFloat(r, rt);
    g_type = TYPE_FLOAT;
    switch (op) {
      case NODE_MUL: return MakeNode3(NODE_FMUL, l, r);
      case NODE_DIV: return MakeNode3(NODE_FDIV, l, r);
      case NODE_MOD: return MakeNode3(NODE_FMOD, l, r);
      case NODE_ADD: return MakeNode3(NODE_FADD, l, r);
      case NODE_SUB: return MakeNode3(NODE_FSUB, l, r);
      default: CompileError(ERR_TYPE);
    }
  }
  if (op == NODE_ADD || op == NODE_MUL || op == NODE_OR || op == NODE_XOR || op == NODE_AND) {
    const int32_t lk = NodeKind(l);
    if (IsConstant(l) || (!IsConstant(r) && (lk == NODE_GLOBAL_LOAD || lk == NODE_LOCAL_LOAD))) {
      std::swap(l, r);
      std::swap(lt, rt);
    }
  }
  if (op == NODE_ADD) {
    if (IsBasicType(lt) && IsBasicType(rt)) {
      g_type = PromoteTypes(lt, rt);
      return MakeNode3(NODE_ADD, l, r);
    }
    if (IsBasicType(lt) && IsPointerType(rt)) {
      const int32_t scaled = Scaled(l, lt, rt);
      g_type = rt;
      return MakeNode3(NODE_ADD, scaled, r);
    }
    if (IsPointerType(lt) && IsBasicType(rt)) {
      const int32_t scaled = Scaled(r, rt, lt);
      g_type = lt;
      // &local + constant is the local at that offset.
      if (NodeKind(l) == NODE_ADDRESS && NodeKind(NodeArg(l, 0)) == NODE_LOCAL && IsConstant(scaled))
        return MakeNode2(NODE_ADDRESS,
                         MakeNode2(NODE_LOCAL, NodeArg(NodeArg(l, 0), 0) +
                                                   static_cast<int32_t>(ConstantValue(scaled))));
      return MakeNode3(NODE_ADD, l, scaled);
    }
    CompileError(ERR_TYPE);
  }
  if (op == NODE_SUB) {
    if (IsBasicType(lt)) {
      if (!IsBasicType(rt)) CompileError(ERR_TYPE);
      g_type = PromoteTypes(lt, rt);
      return MakeNode3(NODE_SUB, l, r);
    }
    if (IsPointerType(lt) && IsBasicType(rt)) {
      const int32_t scaled = Scaled(r, rt, lt);
      g_type = lt;
      return MakeNode3(NODE_SUB, l, scaled);
    }
    if (IsPointerType(lt) && IsPointerType(rt)) {
      CheckTypesMatch(lt, rt);
      const int32_t size = SizeOfType(TypeArg(lt, 0));
      const int32_t n = MakeBinary(NODE_DIV, MakeNode3(NODE_SUB, l, r),
                                   MakeConstant(static_cast<uint32_t>(size), false), TYPE_UINT, TYPE_INT);
      g_type = TYPE_INT;
      return n;
    }
    CompileError(ERR_TYPE);
  }
  if (!IsBasicType(lt) || !IsBasicType(rt)) CompileError(ERR_TYPE);
  g_type = PromoteTypes(lt, rt);
  if ((op == NODE_MUL || op == NODE_DIV) && IsConstant(r) && !IsFloatConstant(r) &&
      ConstantValue(r) == 1)
    return l;
  if (IsUnsignedType(g_type) && op != NODE_AND && op != NODE_OR && op != NODE_XOR) op += 1;
  return MakeNode3(op, l, r);
}

int32_t ParseAssignment() {
  const int32_t l = ParseConditional();
  const int32_t op = g_token;
  if (op != TOKEN_ASSIGN && !IsCompoundAssignToken(op)) return l;
  const int32_t lt = g_type;
  CheckLvalue(l);
  NextToken();
  int32_t r;
  {
    const ExprNesting nesting;
    r = MakeRvalue(ParseAssignment());
  }
  const int32_t rt = g_type;
  if (op != TOKEN_ASSIGN) return MakeCompoundAssign(l, lt, op - TOKEN_COMPOUND, r, rt);
  if (lt == TYPE_FLOAT && rt != TYPE_FLOAT) r = MakeNode2(NODE_ITOF, r);
  if (lt != TYPE_FLOAT && rt == TYPE_FLOAT) r = MakeNode2(NODE_FTOI, r);
  int32_t kind = NODE_ASSIGN_32;
  g_type = lt;
  switch (lt) {
    case TYPE_CHAR: kind = NODE_ASSIGN_S8; g_type = TYPE_INT; break;
    case TYPE_UCHAR: kind = NODE_ASSIGN_U8; g_type = TYPE_UINT; break;
    case TYPE_SHORT: kind = NODE_ASSIGN_S16; g_type = TYPE_INT; break;
    case TYPE_USHORT: kind = NODE_ASSIGN_U16; g_type = TYPE_UINT; break;
    default: break;
  }
  return MakeNode3(kind, l, r);
}

int32_t ParseExpression() { return MakeRvalue(ParseCommaExpr()); }

int32_t ParseConstantExpr() {
  const int32_t n = ParseExpression();
  if (!IsConstant(n)) CompileError(ERR_NOT_CONSTANT);
  if (!IsFloatConstant(n)) return static_cast<int32_t>(ConstantValue(n));
  return FloatToInt(BitsFloat(ConstantValue(n)));
}

}  // namespace compiler
