// Statements: each is compiled as soon as it is parsed, by handing its expression trees to
// the code generator and placing labels and jumps around them.
#include "script/compiler/compiler_internal.h"

namespace compiler {

namespace {

// The labels that break and continue jump to: of the innermost loop or switch (0 when there
// is none). A switch sets only the break label.
struct JumpTargets {
  int32_t breakLabel;
  int32_t continueLabel;
};
JumpTargets g_targets;

// The innermost switch: its value's register, its default label and its open comparison
// label. It holds for the switch's whole statement, so that a case or default inside a
// loop, if or block of that statement still belongs to it; only a nested switch has its own.
struct SwitchState {
  bool inSwitch;
  int switchRegister;
  int32_t defaultLabel;
  int32_t nextLabel;
};
SwitchState g_switch;

bool g_pendingReturn;  // a return whose jump to the epilogue is not emitted yet
int32_t g_function;    // the serial number of the function being compiled

constexpr int kMaxStatementDepth = 256;
int g_statementDepth;

struct StatementNesting {
  StatementNesting() {
    if (++g_statementDepth > kMaxStatementDepth) CompileError(ERR_SYNTAX);
  }
  ~StatementNesting() { --g_statementDepth; }
};

void FlushPendingReturn() {
  if (!g_pendingReturn) return;
  EmitReturnJump();
  g_pendingReturn = false;
}

// A statement that is the body of a compound statement, loop, if or switch.
void ParseBody() {
  ParseStatement();
  FlushPendingReturn();
}

void ParseCondition(bool jump_if_true, int32_t label) {
  ExpectToken(TOKEN_LPAREN);
  const int32_t top = g_poolTop;
  const int32_t e = ParseExpression();
  ExpectToken(TOKEN_RPAREN);
  EmitCondition(e, jump_if_true, label);
  g_poolTop = top;
}

void ParseIf() {
  NextToken();
  const int32_t else_label = NewLabel();
  ParseCondition(false, else_label);
  ParseBody();
  if (g_token == TOKEN_ELSE) {
    NextToken();
    int32_t end_label = 0;
    if (g_reachable) {
      end_label = NewLabel();
      EmitJump(end_label);
    }
    DefineLabel(else_label);
    ParseBody();
    if (end_label) DefineLabel(end_label);
  } else {
    DefineLabel(else_label);
  }
}

void ParseWhile() {
  NextToken();
  const JumpTargets saved = g_targets;
  g_targets.breakLabel = NewLabel();
  g_targets.continueLabel = NewLabelHere();
  ExpectToken(TOKEN_LPAREN);
  const int32_t top = g_poolTop;
  const int32_t e = ParseExpression();
  ExpectToken(TOKEN_RPAREN);
  if (g_token == TOKEN_SEMICOLON) {
    EmitCondition(e, true, g_targets.continueLabel);
    g_poolTop = top;
    NextToken();
  } else {
    EmitCondition(e, false, g_targets.breakLabel);
    g_poolTop = top;
    ParseBody();
    if (g_reachable) EmitJump(g_targets.continueLabel);
  }
  DefineLabel(g_targets.breakLabel);
  g_targets = saved;
}

void ParseDo() {
  NextToken();
  const JumpTargets saved = g_targets;
  g_targets.breakLabel = NewLabel();
  g_targets.continueLabel = NewLabel();
  const int32_t top_label = NewLabelHere();
  ParseBody();
  DefineLabel(g_targets.continueLabel);
  ExpectToken(TOKEN_WHILE);
  ParseCondition(true, top_label);
  ExpectToken(TOKEN_SEMICOLON);
  DefineLabel(g_targets.breakLabel);
  g_targets = saved;
}

void ParseFor() {
  NextToken();
  const JumpTargets saved = g_targets;
  g_targets.breakLabel = NewLabel();
  ExpectToken(TOKEN_LPAREN);
  const int32_t top = g_poolTop;
  if (g_token != TOKEN_SEMICOLON) EmitExprStatement(ParseExpression());
  g_poolTop = top;
  ExpectToken(TOKEN_SEMICOLON);
  const int32_t top_label = NewLabelHere();
  if (g_token != TOKEN_SEMICOLON) {
    EmitCondition(ParseExpression(), false, g_targets.breakLabel);
    g_poolTop = top;
  }
  ExpectToken(TOKEN_SEMICOLON);
  int32_t step = 0;
  if (g_token == TOKEN_RPAREN) {
    g_targets.continueLabel = top_label;
  } else {
    g_targets.continueLabel = NewLabel();
    step = ParseExpression();  // kept until after the body
  }
  ExpectToken(TOKEN_RPAREN);
  ParseBody();
  if (step) {
    DefineLabel(g_targets.continueLabel);
    EmitExprStatement(step);
  }
  g_poolTop = top;
  EmitJump(top_label);
  DefineLabel(g_targets.breakLabel);
  g_targets = saved;
}

void ParseSwitch() {
  NextToken();
  const JumpTargets saved = g_targets;
  const SwitchState saved_switch = g_switch;
  g_targets.breakLabel = NewLabel();
  g_switch.inSwitch = true;
  g_switch.defaultLabel = 0;
  g_switch.nextLabel = 0;
  ExpectToken(TOKEN_LPAREN);
  const int32_t top = g_poolTop;
  EmitExprStatement(ParseExpression());
  g_poolTop = top;
  g_switch.switchRegister = g_resultRegister;
  ExpectToken(TOKEN_RPAREN);
  g_reachable = false;
  if (g_token == TOKEN_LBRACE) {
    NextToken();
    // Code before the first case label must not run over the switch value: the head then
    // jumps to the first comparison, as it does before a leading default.
    if (g_token != TOKEN_CASE && g_token != TOKEN_DEFAULT && g_token != TOKEN_RBRACE) {
      g_switch.nextLabel = NewLabel();
      EmitJump(g_switch.nextLabel);
    }
    while (g_token != TOKEN_RBRACE) ParseStatement();
    NextToken();
  } else {
    ParseStatement();
  }
  FlushPendingReturn();
  if (g_switch.defaultLabel) {
    EmitSwitchEnd(g_switch.nextLabel, g_switch.defaultLabel);
  } else if (g_switch.nextLabel) {
    DefineLabel(g_switch.nextLabel);
  }
  DefineLabel(g_targets.breakLabel);
  g_targets = saved;
  g_switch = saved_switch;
}

void ParseCase() {
  if (!g_switch.inSwitch) CompileError(ERR_SYNTAX);
  const int32_t body = NewLabel();
  if (g_reachable) EmitJump(body);  // the case before falls through over the comparisons
  if (g_switch.nextLabel) {
    DefineLabel(g_switch.nextLabel);
    g_switch.nextLabel = 0;
  }
  for (;;) {
    NextToken();
    const int32_t top = g_poolTop;
    const int32_t value = ParseConstantExpr();
    g_poolTop = top;
    ExpectToken(TOKEN_COLON);
    EmitCompareImm(g_switch.switchRegister, value);
    if (g_token == TOKEN_CASE) {
      EmitCondJump(body, false);
      continue;
    }
    g_switch.nextLabel = NewLabel();
    EmitCondJump(g_switch.nextLabel, true);
    break;
  }
  DefineLabel(body);
  ParseStatement();
}

void ParseDefault() {
  if (!g_switch.inSwitch || g_switch.defaultLabel) CompileError(ERR_SYNTAX);
  NextToken();
  ExpectToken(TOKEN_COLON);
  if (!g_switch.nextLabel) {
    // No comparison before: the switch head goes on to the first case.
    g_switch.nextLabel = NewLabel();
    EmitJump(g_switch.nextLabel);
  }
  g_switch.defaultLabel = NewLabelHere();
  ParseStatement();
}

void ParseLabel(SymbolEntry* e) {
  if (e->kind == SYMBOL_LABEL_USED) {
    if (LabelOwner(e->value) != g_function) CompileError(ERR_SYNTAX);
    DefineLabel(e->value);
  } else if (e->kind == SYMBOL_NEW) {
    e->value = NewLabelHere();
  } else {
    CompileError(ERR_TYPE);
  }
  SetLabelOwner(e->value, g_function);
  e->kind = SYMBOL_LABEL;
  NextToken();  // the ':'
  NextToken();
  ParseStatement();
}

void ParseGoto() {
  NextToken();
  if (g_token != TOKEN_IDENT) CompileError(ERR_SYNTAX);
  SymbolEntry* e = g_symbol;
  if (e->kind == SYMBOL_NEW) {
    e->kind = SYMBOL_LABEL_USED;
    e->value = NewLabel();
    SetLabelOwner(e->value, g_function);
  } else if (e->kind != SYMBOL_LABEL && e->kind != SYMBOL_LABEL_USED) {
    CompileError(ERR_SYNTAX);
  }
  // A label belongs to one function: a jump into another one is no jump at all.
  if (LabelOwner(e->value) != g_function) CompileError(ERR_SYNTAX);
  EmitJump(e->value);
  NextToken();
  ExpectToken(TOKEN_SEMICOLON);
}

void ParseReturn() {
  NextToken();
  if (g_token != TOKEN_SEMICOLON) {
    const int32_t top = g_poolTop;
    EmitExprStatement(ParseExpression());
    g_poolTop = top;
  }
  ExpectToken(TOKEN_SEMICOLON);
  g_pendingReturn = true;
  g_reachable = false;
}

void ParseJump(int32_t label) {
  if (label == 0) CompileError(ERR_SYNTAX);
  EmitJump(label);
  NextToken();
  ExpectToken(TOKEN_SEMICOLON);
}

bool StartsDeclaration() {
  return IsTypeStart() || g_token == TOKEN_EXTERN || g_token == TOKEN_TYPEDEF ||
         g_token == TOKEN_STATIC;
}

}  // namespace

void ResetStatements() {
  g_targets = JumpTargets{};
  g_switch = SwitchState{};
  g_pendingReturn = false;
  g_function = 0;
  g_statementDepth = 0;
}

void BeginFunction() {
  ++g_function;
  g_returnLabel = NewLabel();
  g_pendingReturn = false;
}

void EndFunction(int32_t frame_size) {
  EmitEpilogue(frame_size);
  g_pendingReturn = false;
  g_reachable = false;
}

void ParseStatement() {
  const StatementNesting nesting;
  if (g_token == TOKEN_SEMICOLON) {
    NextToken();
    return;
  }
  FlushPendingReturn();
  switch (g_token) {
    case TOKEN_LBRACE:
      NextToken();
      while (g_token != TOKEN_RBRACE) ParseStatement();
      FlushPendingReturn();
      NextToken();
      return;
    case TOKEN_IF: ParseIf(); return;
    case TOKEN_WHILE: ParseWhile(); return;
    case TOKEN_DO: ParseDo(); return;
    case TOKEN_FOR: ParseFor(); return;
    case TOKEN_SWITCH: ParseSwitch(); return;
    case TOKEN_CASE: ParseCase(); return;
    case TOKEN_DEFAULT: ParseDefault(); return;
    case TOKEN_GOTO: ParseGoto(); return;
    case TOKEN_RETURN: ParseReturn(); return;
    case TOKEN_BREAK: ParseJump(g_targets.breakLabel); return;
    case TOKEN_CONTINUE: ParseJump(g_targets.continueLabel); return;
    default: break;
  }
  if (StartsDeclaration()) {
    g_declState = STATE_LOCAL;
    ParseDeclaration();
    g_declState = STATE_STATEMENTS;
    NextToken();  // the ';', with the next token read as a statement's
    return;
  }
  if (g_token == TOKEN_IDENT) {
    SymbolEntry* e = g_symbol;
    SkipBlanks();
    if (g_char == ':') {
      ParseLabel(e);
      return;
    }
  }
  const int32_t top = g_poolTop;
  EmitExprStatement(ParseExpression());
  g_poolTop = top;
  ExpectToken(TOKEN_SEMICOLON);
}

}  // namespace compiler
