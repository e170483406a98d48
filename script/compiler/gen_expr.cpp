// Code for expression trees: values into the current register (EmitExpr) and conditions
// into jumps (EmitBranch), with calls, assignments and compound assignments.

#include "script/compiler/compiler_internal.h"
#include "script/vm/opcodes.h"

namespace compiler {

namespace {

// Above 0 while code is emitted that runs only on some paths: both arms of ?:, and the
// right operands of && and ||. There a call must leave the register map as it found it,
// because the paths that skip the call join the others with the map of the fork.
int g_conditional;

struct Conditional {
  Conditional() { ++g_conditional; }
  ~Conditional() { --g_conditional; }
};

// Opcodes by width for the node groups of the loads: 32-bit, signed byte, unsigned byte,
// signed half-word, unsigned half-word.
constexpr uint8_t kLoadAbs[5] = {OP_LOAD_32_ABS, OP_LOAD_S8_ABS, OP_LOAD_U8_ABS, OP_LOAD_S16_ABS,
                                 OP_LOAD_U16_ABS};
constexpr uint8_t kLoadFrame[5] = {OP_LOAD_32_FRAME, OP_LOAD_S8_FRAME, OP_LOAD_U8_FRAME,
                                   OP_LOAD_S16_FRAME, OP_LOAD_U16_FRAME};
constexpr uint8_t kLoadInd[5] = {OP_LOAD_32_IND, OP_LOAD_S8_IND, OP_LOAD_U8_IND, OP_LOAD_S16_IND,
                                 OP_LOAD_U16_IND};

// Stores by the width in bytes: 1, 2 or 4.
int StoreAbs(int width) { return width == 1 ? OP_STORE_8_ABS : width == 2 ? OP_STORE_16_ABS : OP_STORE_32_ABS; }
int StoreFrame(int width) {
  return width == 1 ? OP_STORE_8_FRAME : width == 2 ? OP_STORE_16_FRAME : OP_STORE_32_FRAME;
}
int StoreInd(int width) { return width == 1 ? OP_STORE_8_IND : width == 2 ? OP_STORE_16_IND : OP_STORE_32_IND; }

// Width in bytes of the target of assignment nodes 69..73 and compound nodes 74..78.
int TargetWidth(int32_t kind_offset) {
  static constexpr int kWidths[5] = {4, 1, 1, 2, 2};
  return kWidths[kind_offset];
}

int BinaryOpcode(int32_t kind) {
  switch (kind) {
    case NODE_MUL:
    case NODE_MUL_U: return OP_MUL;
    case NODE_DIV:
    case NODE_DIV_U: return OP_DIV;
    case NODE_MOD:
    case NODE_MOD_U: return OP_MOD;
    case NODE_ADD: return OP_ADD;
    case NODE_SUB: return OP_SUB;
    case NODE_SAR: return OP_SAR;
    case NODE_SHR: return OP_SHR;
    case NODE_SHL:
    case NODE_SHL_U: return OP_SHL;
    case NODE_AND: return OP_AND;
    case NODE_OR: return OP_OR;
    case NODE_XOR: return OP_XOR;
    case NODE_FMUL: return OP_FMUL;
    case NODE_FDIV: return OP_FDIV;
    case NODE_FMOD: return OP_FMOD;
    case NODE_FADD: return OP_FADD;
    case NODE_FSUB: return OP_FSUB;
    default: return -1;
  }
}

void EmitBinaryOp(int32_t kind) {
  const int op = BinaryOpcode(kind);
  if (op < 0) CompileError(ERR_INTERNAL);
  EmitRegOp(op, SecondRegister(), CurrentRegister());
}

// The jump taken when a comparison holds (t) or fails.
int ComparisonJump(int32_t kind, bool t) {
  switch (kind) {
    case NODE_GT:
    case NODE_GT + 2: return t ? OP_JG : OP_JLE;
    case NODE_GT + 1: return t ? OP_JA : OP_JBE;
    case NODE_GE:
    case NODE_GE + 2: return t ? OP_JGE : OP_JL;
    case NODE_GE + 1: return t ? OP_JAE : OP_JB;
    case NODE_LT:
    case NODE_LT + 2: return t ? OP_JL : OP_JGE;
    case NODE_LT + 1: return t ? OP_JB : OP_JAE;
    case NODE_LE:
    case NODE_LE + 2: return t ? OP_JLE : OP_JG;
    case NODE_LE + 1: return t ? OP_JBE : OP_JA;
    case NODE_EQ: return t ? OP_JE : OP_JNE;
    case NODE_NE: return t ? OP_JNE : OP_JE;
    default: return -1;
  }
}

bool IsFloatComparison(int32_t kind) {
  return kind == NODE_GT + 2 || kind == NODE_GE + 2 || kind == NODE_LT + 2 || kind == NODE_LE + 2;
}

void EmitJumpTo(int op, int32_t label) {
  EmitByte(static_cast<uint32_t>(op));
  EmitDword(ReferenceLabel(label));
}

// The call itself, with the callee's address (for a call through a register) in the
// current register; the result ends in the current register.
void EmitCallInstruction(int32_t label, int arguments) {
  const int r = CurrentRegister();
  // Where only some paths run this call, a busy r0 is exchanged out and back in, so that
  // the register map stays as the paths that skip the call have it.
  const bool keep_map = g_conditional > 0 && r != kResultRegister && IsRegisterBusy(kResultRegister);
  if (keep_map) {
    EmitRegOp(OP_XCHG, r, kResultRegister);
  } else {
    MoveToRegister(kResultRegister, true);
  }
  if (label != 0) {
    EmitByte(OP_CALL);
    EmitDword(ReferenceLabel(label));
  } else {
    EmitRegOp(OP_CALL_REG, kResultRegister, kResultRegister);
  }
  // Exactly these bytes after the call tell the builtin dispatcher the argument count.
  if (arguments > 0)
    EmitRegImmOp(OP_ADD_IMM, kStackRegister, kStackRegister, 4u * static_cast<uint32_t>(arguments));
  if (keep_map) EmitRegOp(OP_XCHG, kResultRegister, r);
}

void EmitCall(int32_t node) {
  const int32_t callee = NodeArg(node, 0);
  int arguments = 0;
  for (int32_t a = NodeArg(node, 1); a != 0; a = NodeArg(a, 0)) {
    const int32_t arg = NodeKind(a);
    const int r = CurrentRegister();
    switch (NodeKind(arg)) {
      case NODE_CONST: EmitByte(OP_PUSH_IMM); EmitDword(static_cast<uint32_t>(NodeArg(arg, 0))); break;
      case NODE_FUNCTION:
        EmitRegOp(OP_MOV_SYM, r, r);
        EmitDword(ReferenceLabel(SymbolAt(NodeArg(arg, 0))->value));
        EmitRegOp(OP_PUSH, r, kStackRegister);
        break;
      default:
        EmitExpr(arg);
        EmitRegOp(OP_PUSH, CurrentRegister(), kStackRegister);
        break;
    }
    ++arguments;
  }
  if (NodeKind(callee) == NODE_FUNCTION) {
    EmitCallInstruction(SymbolAt(NodeArg(callee, 0))->value, arguments);
  } else {
    EmitExpr(callee);
    EmitCallInstruction(0, arguments);
  }
}

void EmitAssign(int32_t node) {
  const int width = TargetWidth(NodeKind(node) - NODE_ASSIGN_32);
  const int32_t target = NodeArg(node, 0);
  EmitExpr(NodeArg(node, 1));
  const int r = CurrentRegister();
  switch (NodeKind(target)) {
    case NODE_GLOBAL:
      EmitRegImmOp(StoreAbs(width), r, r, static_cast<uint32_t>(NodeArg(target, 0)));
      return;
    case NODE_LOCAL:
      EmitRegImmOp(StoreFrame(width), r, kFrameRegister, static_cast<uint32_t>(NodeArg(target, 0)));
      return;
    default:
      PushRegister();
      EmitExpr(NodeArg(target, 0));
      PopRegister();
      EmitRegOp(StoreInd(width), SecondRegister(), CurrentRegister());
      SwapCurrentAndSecond();
      return;
  }
}

void EmitCompoundAssign(int32_t node) {
  const int32_t group = NodeKind(node) - NODE_COMPOUND_32;
  const int width = TargetWidth(group);
  const int32_t target = NodeArg(node, 0);
  EmitExpr(NodeArg(node, 1));
  PushRegister();
  EmitExpr(target);
  PopRegister();
  const int r = CurrentRegister();
  EmitRegOp(kLoadInd[group], r, r);
  EmitBinaryOp(NodeArg(node, 2));
  PushRegister();
  EmitExpr(target);
  PopRegister();
  EmitRegOp(StoreInd(width), SecondRegister(), CurrentRegister());
  SwapCurrentAndSecond();
}

// ++ and -- of a float: the value steps by 1.0. The address is kept on the stack while
// the old value and the sum are in the current and second registers.
void EmitFloatStep(int32_t node) {
  EmitExpr(NodeArg(node, 0));
  const int r = CurrentRegister(), s = SecondRegister();
  const uint32_t bits = FloatBits(NodeArg(node, 1) > 0 ? 1.0f : -1.0f);
  EmitRegOp(OP_LOAD_32_IND, r, s);      // s := old value
  EmitRegOp(OP_PUSH, s, kStackRegister);
  EmitRegOp(OP_PUSH, r, kStackRegister);
  EmitRegImmOp(OP_MOV_IMM, r, r, bits);
  EmitRegOp(OP_FADD, s, r);             // r := step + old value
  EmitRegOp(OP_POP, kStackRegister, s);  // s := address
  EmitRegOp(OP_STORE_32_IND, r, s);
  EmitRegOp(OP_POP, kStackRegister, NodeKind(node) == NODE_FLOAT_POSTOP ? r : s);
}

void EmitConditionalValue(int32_t node) {
  const int32_t else_label = NewLabel();
  EmitBranch(NodeArg(node, 0), false, else_label);
  const Conditional conditional;
  EmitExpr(NodeArg(node, 1));
  const int p = CurrentRegister();
  const int32_t end_label = NewLabel();
  EmitJump(end_label);
  DefineLabel(else_label);
  EmitExpr(NodeArg(node, 2));
  MoveToRegister(p, true);
  DefineLabel(end_label);
}

}  // namespace

void EmitExpr(int32_t node) {
  const int32_t kind = NodeKind(node);
  const int r = CurrentRegister();
  switch (kind) {
    case NODE_GLOBAL: EmitRegImmOp(OP_MOV_SYM, r, r, static_cast<uint32_t>(NodeArg(node, 0))); return;
    case NODE_GLOBAL_LOAD:
    case NODE_GLOBAL_LOAD + 1:
    case NODE_GLOBAL_LOAD + 2:
    case NODE_GLOBAL_LOAD + 3:
    case NODE_GLOBAL_LOAD + 4:
      EmitRegImmOp(kLoadAbs[kind - NODE_GLOBAL_LOAD], r, r, static_cast<uint32_t>(NodeArg(node, 0)));
      return;
    case NODE_LOCAL:
      EmitRegImmOp(OP_LEA_FRAME, kFrameRegister, r, static_cast<uint32_t>(NodeArg(node, 0)));
      return;
    case NODE_LOCAL_LOAD:
    case NODE_LOCAL_LOAD + 1:
    case NODE_LOCAL_LOAD + 2:
    case NODE_LOCAL_LOAD + 3:
    case NODE_LOCAL_LOAD + 4:
      EmitRegImmOp(kLoadFrame[kind - NODE_LOCAL_LOAD], kFrameRegister, r,
                   static_cast<uint32_t>(NodeArg(node, 0)));
      return;
    case NODE_CONST: EmitRegImmOp(OP_MOV_IMM, r, r, static_cast<uint32_t>(NodeArg(node, 0))); return;
    case NODE_FUNCTION:
      EmitRegOp(OP_MOV_SYM, r, r);
      EmitDword(ReferenceLabel(SymbolAt(NodeArg(node, 0))->value));
      return;
    case NODE_OBJECT:
    case NODE_ADDRESS: EmitExpr(NodeArg(node, 0)); return;
    case NODE_LOAD:
    case NODE_LOAD + 1:
    case NODE_LOAD + 2:
    case NODE_LOAD + 3:
    case NODE_LOAD + 4: {
      EmitExpr(NodeArg(node, 0));
      const int a = CurrentRegister();
      EmitRegOp(kLoadInd[kind - NODE_LOAD], a, a);
      return;
    }
    case NODE_NEG:
    case NODE_LNOT:
    case NODE_COMPL:
    case NODE_FTOI:
    case NODE_ITOF:
    case NODE_FNEG: {
      EmitExpr(NodeArg(node, 0));
      const int a = CurrentRegister();
      const int op = kind == NODE_NEG ? OP_NEG : kind == NODE_LNOT ? OP_SET : kind == NODE_COMPL ? OP_NOT
                   : kind == NODE_FTOI ? OP_FTOI : kind == NODE_ITOF ? OP_ITOF : OP_FNEG;
      EmitRegOp(op, a, a);
      return;
    }
    case NODE_POSTOP:
    case NODE_PREOP: {
      EmitExpr(NodeArg(node, 0));
      const int a = CurrentRegister();
      EmitRegImmOp(kind == NODE_PREOP ? OP_PREOP : OP_POSTOP, a, a, static_cast<uint32_t>(NodeArg(node, 1)));
      return;
    }
    case NODE_POSTINC_8:
    case NODE_PREINC_8:
    case NODE_POSTDEC_8:
    case NODE_PREDEC_8:
    case NODE_POSTINC_16:
    case NODE_PREINC_16:
    case NODE_POSTDEC_16:
    case NODE_PREDEC_16: {
      static constexpr uint8_t kSteps[8] = {OP_POSTINC_8,  OP_PREINC_8,  OP_POSTDEC_8,  OP_PREDEC_8,
                                            OP_POSTINC_16, OP_PREINC_16, OP_POSTDEC_16, OP_PREDEC_16};
      EmitExpr(NodeArg(node, 0));
      const int a = CurrentRegister();
      EmitRegOp(kSteps[kind - NODE_POSTINC_8], a, a);
      return;
    }
    case NODE_FLOAT_PREOP:
    case NODE_FLOAT_POSTOP: EmitFloatStep(node); return;
    case NODE_COND: EmitConditionalValue(node); return;
    case NODE_ASSIGN_32:
    case NODE_ASSIGN_S8:
    case NODE_ASSIGN_U8:
    case NODE_ASSIGN_S16:
    case NODE_ASSIGN_U16: EmitAssign(node); return;
    case NODE_COMPOUND_32:
    case NODE_COMPOUND_S8:
    case NODE_COMPOUND_U8:
    case NODE_COMPOUND_S16:
    case NODE_COMPOUND_U16: EmitCompoundAssign(node); return;
    case NODE_COMMA:
      EmitExpr(NodeArg(node, 0));
      EmitExpr(NodeArg(node, 1));
      return;
    case NODE_STRING: EmitStringLiteral(node); return;
    case NODE_CALL: EmitCall(node); return;
    default: break;
  }
  if (BinaryOpcode(kind) >= 0) {
    EmitExpr(NodeArg(node, 1));
    PushRegister();
    EmitExpr(NodeArg(node, 0));
    PopRegister();
    EmitBinaryOp(kind);
    return;
  }
  // Comparisons, && and ||: 0 or 1 through two jumps.
  if (ComparisonJump(kind, true) < 0 && kind != NODE_LAND && kind != NODE_LOR)
    CompileError(ERR_INTERNAL);
  const int32_t true_label = NewLabel();
  EmitBranch(node, true, true_label);
  const int a = CurrentRegister();
  EmitRegImmOp(OP_MOV_IMM, a, a, 0);
  const int32_t end_label = NewLabel();
  EmitJump(end_label);
  DefineLabel(true_label);
  EmitRegImmOp(OP_MOV_IMM, a, a, 1);
  DefineLabel(end_label);
}

void EmitBranch(int32_t node, bool t, int32_t label) {
  const int32_t kind = NodeKind(node);
  switch (kind) {
    case NODE_GLOBAL_LOAD:
    case NODE_GLOBAL_LOAD + 1:
    case NODE_GLOBAL_LOAD + 2:
    case NODE_GLOBAL_LOAD + 3:
    case NODE_GLOBAL_LOAD + 4:
    case NODE_LOCAL_LOAD:
    case NODE_LOCAL_LOAD + 1:
    case NODE_LOCAL_LOAD + 2:
    case NODE_LOCAL_LOAD + 3:
    case NODE_LOCAL_LOAD + 4: {
      const bool frame = kind >= NODE_LOCAL_LOAD;
      const int width = kind - (frame ? NODE_LOCAL_LOAD : NODE_GLOBAL_LOAD);
      static constexpr uint8_t kZeroAbs[5] = {OP_ZERO_32_ABS, OP_ZERO_8_ABS, OP_ZERO_8_ABS,
                                              OP_ZERO_16_ABS, OP_ZERO_16_ABS};
      static constexpr uint8_t kZeroFrame[5] = {OP_ZERO_32_FRAME, OP_ZERO_8_FRAME, OP_ZERO_8_FRAME,
                                                OP_ZERO_16_FRAME, OP_ZERO_16_FRAME};
      EmitByte(frame ? kZeroFrame[width] : kZeroAbs[width]);
      EmitDword(static_cast<uint32_t>(NodeArg(node, 0)));
      EmitJumpTo(t ? OP_JNE : OP_JE, label);
      return;
    }
    case NODE_CONST:
      if ((NodeArg(node, 0) != 0) == t) EmitJumpTo(OP_JMP, label);
      return;
    case NODE_LNOT: EmitBranch(NodeArg(node, 0), !t, label); return;
    case NODE_LAND:
      if (t) {
        const int32_t skip = NewLabel();
        EmitBranch(NodeArg(node, 0), false, skip);
        {
          const Conditional conditional;
          EmitBranch(NodeArg(node, 1), true, label);
        }
        DefineLabel(skip);
      } else {
        EmitBranch(NodeArg(node, 0), false, label);
        const Conditional conditional;
        EmitBranch(NodeArg(node, 1), false, label);
      }
      return;
    case NODE_LOR:
      if (t) {
        EmitBranch(NodeArg(node, 0), true, label);
        const Conditional conditional;
        EmitBranch(NodeArg(node, 1), true, label);
      } else {
        const int32_t skip = NewLabel();
        EmitBranch(NodeArg(node, 0), true, skip);
        {
          const Conditional conditional;
          EmitBranch(NodeArg(node, 1), false, label);
        }
        DefineLabel(skip);
      }
      return;
    default: break;
  }
  const int jump = ComparisonJump(kind, t);
  if (jump >= 0) {
    // The flags of a subtraction of the operands; its value is not used.
    EmitExpr(MakeNode3(IsFloatComparison(kind) ? NODE_FSUB : NODE_SUB, NodeArg(node, 0),
                       NodeArg(node, 1)));
    EmitJumpTo(jump, label);
    return;
  }
  EmitExpr(node);
  const int r = CurrentRegister();
  EmitRegImmOp(OP_CMP_IMM, r, r, 0);
  EmitJumpTo(t ? OP_JNE : OP_JE, label);
}

void EmitExprStatement(int32_t node) {
  ResetRegisters();
  EmitExpr(node);
  g_resultRegister = CurrentRegister();
}

void EmitCondition(int32_t node, bool jump_if_true, int32_t label) {
  ResetRegisters();
  EmitBranch(node, jump_if_true, label);
}

}  // namespace compiler
