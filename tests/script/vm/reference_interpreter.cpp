/*
 * Executes script bytecode one instruction at a time, keeping all machine state in the context and
 * in script memory. ReferenceExecProgram calls Step until the slice is used up, the stop flag is
 * set or Step returns nonzero. Step decodes the operands by the opcode's form, moves pc past the
 * instruction and then carries it out. Stack instructions move r7 before they check it, so a stack
 * error leaves r7 already changed. Errors leave the switch by break and are raised at one place at
 * its end.
 */
#include "tests/script/vm/reference_interpreter.h"

#include <cstring>

#include "script/vm/arithmetic.h"
#include "script/vm/interpreter.h"
#include "script/vm/opcodes.h"

namespace {

// Zero-extends 1, 2 or 4 bytes: v starts at 0 and the copy fills its low bytes, as the platform is
// little-endian. The copy also allows unaligned addresses.
uint32_t Read(uint32_t address, int bytes) {
  uint32_t v = 0;
  std::memcpy(&v, ScriptPointer(address), bytes);
  return v;
}
void Write(uint32_t address, uint32_t v, int bytes) { std::memcpy(ScriptPointer(address), &v, bytes); }
// Sign extension from the low byte: 0x80 becomes 0xFFFFFF80 and 0x7F stays 0x7F.
uint32_t Sx8(uint32_t v) { return static_cast<uint32_t>(static_cast<int8_t>(v)); }
uint32_t Sx16(uint32_t v) { return static_cast<uint32_t>(static_cast<int16_t>(v)); }

// L is the signed and B the unsigned order of the same words. For a = 1 and b = 0xFFFFFFFF, L is 0
// because 1 is not below -1, but B is 1.
void Compare(ScriptContext* c, uint32_t a, uint32_t b) {
  c->flagZ = a == b;
  c->flagL = static_cast<int32_t>(a) < static_cast<int32_t>(b);
  c->flagB = a < b;
}

// One unsigned comparison covers both ends: an sp below the base wraps to a huge difference. The
// address just past the stack counts as outside, which POP, RET and LEAVE depend on.
bool InStack(const ScriptContext* c, uint32_t sp) { return sp - c->stackBase < c->stackSize; }

// Runs one instruction. Returns 0 to go on, 1 to end the slice (the context is saved), 2 to
// end it without touching the context again (a trap handler's nonzero result).
int Step(ScriptContext* c) {
  uint32_t* R = c->r;
  const uint32_t at = c->pc;
  const uint8_t op = *ScriptPointer(at);
  const uint8_t regs = *ScriptPointer(at + 1);
  // Only the low three bits of each nibble count, so 0x9f names r1 as source and r7 as
  // destination.
  const uint32_t s = (regs >> 4) & 7, d = regs & 7;
  uint32_t imm = 0;
  int length = 1;
  if (op < OPCODE_COUNT) {
    switch (kOpcodeForm[op]) {
      case OPERANDS_NONE: length = 1; break;
      case OPERANDS_TRAP: length = 3; break;
      case OPERANDS_REG: length = 2; break;
      case OPERANDS_REG_IMM: length = 6; imm = Read(at + 2, 4); break;
      case OPERANDS_IMM: length = 5; imm = Read(at + 1, 4); break;
    }
  }
  // Set before the instruction runs: calls push this value as the return address, taken jumps
  // overwrite it, and a trap handler or runtime error sees pc behind the instruction. An unknown
  // opcode counts as one byte.
  c->pc = at + length;
  RuntimeError error;
  switch (op) {
    case OP_NOP: return 0;
    case OP_TRAP:
      if (g_trapHandler(Read(at + 1, 2), c)) return 2;
      // A handler may return 0 and still have changed the state, and then the slice has to end
      // too.
      return c->state != SCRIPT_STATE_RUNNING ? 2 : 0;
    case OP_XCHG: { const uint32_t t = R[s]; R[s] = R[d]; R[d] = t; return 0; }
    case OP_MOV: R[d] = R[s]; return 0;
    case OP_MOV_IMM: case OP_MOV_SYM: R[d] = imm; return 0;
    case OP_LOAD_U8_ABS: R[d] = Read(imm, 1); return 0;
    case OP_LOAD_S8_ABS: R[d] = Sx8(Read(imm, 1)); return 0;
    case OP_LOAD_U16_ABS: R[d] = Read(imm, 2); return 0;
    case OP_LOAD_S16_ABS: R[d] = Sx16(Read(imm, 2)); return 0;
    case OP_LOAD_32_ABS: R[d] = Read(imm, 4); return 0;
    // Negative offsets work by wrapping: -8 is 0xFFFFFFF8, and adding it to r6 subtracts 8.
    case OP_LEA_FRAME: R[d] = R[6] + imm; return 0;
    case OP_LOAD_U8_FRAME: R[d] = Read(R[6] + imm, 1); return 0;
    case OP_LOAD_S8_FRAME: R[d] = Sx8(Read(R[6] + imm, 1)); return 0;
    case OP_LOAD_U16_FRAME: R[d] = Read(R[6] + imm, 2); return 0;
    case OP_LOAD_S16_FRAME: R[d] = Sx16(Read(R[6] + imm, 2)); return 0;
    case OP_LOAD_32_FRAME: R[d] = Read(R[6] + imm, 4); return 0;
    case OP_LOAD_U8_IND: R[d] = Read(R[s], 1); return 0;
    case OP_LOAD_S8_IND: R[d] = Sx8(Read(R[s], 1)); return 0;
    case OP_LOAD_U16_IND: R[d] = Read(R[s], 2); return 0;
    case OP_LOAD_S16_IND: R[d] = Sx16(Read(R[s], 2)); return 0;
    case OP_LOAD_32_IND: R[d] = Read(R[s], 4); return 0;
    case OP_STORE_8_ABS: Write(imm, R[s], 1); return 0;
    case OP_STORE_16_ABS: Write(imm, R[s], 2); return 0;
    case OP_STORE_32_ABS: Write(imm, R[s], 4); return 0;
    case OP_STORE_8_FRAME: Write(R[6] + imm, R[s], 1); return 0;
    case OP_STORE_16_FRAME: Write(R[6] + imm, R[s], 2); return 0;
    case OP_STORE_32_FRAME: Write(R[6] + imm, R[s], 4); return 0;
    // The indirect stores take the address from the destination register and the value from the
    // source, while the indirect loads take the address from the source.
    case OP_STORE_8_IND: Write(R[d], R[s], 1); return 0;
    case OP_STORE_16_IND: Write(R[d], R[s], 2); return 0;
    case OP_STORE_32_IND: Write(R[d], R[s], 4); return 0;
    case OP_PUSH: case OP_PUSH_IMM:
      // r7 first: push r7 stores the new stack pointer.
      R[7] -= 4;
      if (!InStack(c, R[7])) { error = RUNTIME_ERROR_STACK; break; }
      Write(R[7], op == OP_PUSH ? R[s] : imm, 4);
      return 0;
    case OP_POP:
      R[7] += 4;
      // Popping the topmost word of the stack is an error, because r7 would then reach the stack's
      // end. R[d] is written last, so pop r7 leaves the popped value in r7.
      if (!InStack(c, R[7])) { error = RUNTIME_ERROR_STACK; break; }
      R[d] = Read(R[7] - 4, 4);
      return 0;
    case OP_ENTER: {
      // Locals take the lowest imm bytes of the frame, with r1 to r6 saved above them. r6 then
      // points at its own saved copy: after ENTER 12 the saves start at r7 + 12 and r6 is r7 + 32.
      // r0 is not saved, so it can carry a result out.
      R[7] -= kFrameSaveBytes + imm;
      if (!InStack(c, R[7])) { error = RUNTIME_ERROR_STACK; break; }
      const uint32_t save = R[7] + imm;
      for (int i = 0; i < 6; ++i) Write(save + 4 * i, R[1 + i], 4);
      R[6] = save + 20;
      return 0;
    }
    case OP_LEAVE: {
      // A frame that reaches the end of the stack has no return address above it, so leaving it
      // ends the program instead of raising a stack error. With an empty stack, ENTER 0 followed
      // by LEAVE 0 comes here.
      if (!InStack(c, R[7] + imm + kFrameSaveBytes)) {
        c->state = SCRIPT_STATE_ENDED;
        return 1;
      }
      const uint32_t save = R[7] + imm;
      for (int i = 0; i < 6; ++i) R[1 + i] = Read(save + 4 * i, 4);
      R[7] = save + kFrameSaveBytes;
      return 0;
    }
    case OP_CALL: case OP_CALL_REG: {
      // Read before r7 moves, so a call through r7 uses its old value. Only the register form
      // refuses a zero target.
      const uint32_t target = op == OP_CALL ? imm : R[s];
      if (op == OP_CALL_REG && target == 0) { error = RUNTIME_ERROR_PROGRAM; break; }
      R[7] -= 4;
      if (!InStack(c, R[7])) { error = RUNTIME_ERROR_STACK; break; }
      Write(R[7], c->pc, 4);
      c->pc = target;
      return 0;
    }
    case OP_RET:
      R[7] += 4;
      if (!InStack(c, R[7])) { error = RUNTIME_ERROR_STACK; break; }
      c->pc = Read(R[7] - 4, 4);
      // Popping this address as a return address is a normal end, not an error.
      if (c->pc == kEndOfProgramAddress) {
        c->state = SCRIPT_STATE_ENDED;
        return 1;
      }
      return 0;
    // The address is copied first since both operands may be the same register. With 5 in memory
    // and imm 1, both forms store 6, but PREOP yields 6 and POSTOP yields 5.
    case OP_PREOP: { const uint32_t a = R[s]; const uint32_t v = Read(a, 4) + imm; Write(a, v, 4); R[d] = v; return 0; }
    case OP_POSTOP: { const uint32_t a = R[s]; const uint32_t v = Read(a, 4); Write(a, v + imm, 4); R[d] = v; return 0; }
    case OP_PREINC_8: case OP_POSTINC_8: case OP_PREDEC_8: case OP_POSTDEC_8:
    case OP_PREINC_16: case OP_POSTINC_16: case OP_PREDEC_16: case OP_POSTDEC_16: {
      // The bits of k select the variant, so these eight opcodes must stay consecutive and in this
      // order. POSTINC_16 gives k = 5: two bytes, bit 1 clear for increment, bit 0 set for the old
      // value.
      const int k = op - OP_PREINC_8;  // inc pre, inc post, dec pre, dec post; 8 then 16 bits
      const int bytes = k < 4 ? 1 : 2;
      const uint32_t mask = bytes == 1 ? 0xFFu : 0xFFFFu;
      const uint32_t a = R[s];
      const uint32_t old = Read(a, bytes);
      // Adding the mask is subtracting 1 modulo the width: a byte of 0 becomes 255, and
      // incrementing 255 gives 0.
      const uint32_t now = (old + ((k & 2) ? mask : 1u)) & mask;
      Write(a, now, bytes);
      R[d] = (k & 1) ? old : now;
      return 0;
    }
    // The zero tests change Z alone, so L and B keep their values from an earlier comparison.
    case OP_ZERO_8_ABS: c->flagZ = Read(imm, 1) == 0; return 0;
    case OP_ZERO_16_ABS: c->flagZ = Read(imm, 2) == 0; return 0;
    case OP_ZERO_32_ABS: c->flagZ = Read(imm, 4) == 0; return 0;
    case OP_ZERO_8_FRAME: c->flagZ = Read(R[6] + imm, 1) == 0; return 0;
    case OP_ZERO_16_FRAME: c->flagZ = Read(R[6] + imm, 2) == 0; return 0;
    case OP_ZERO_32_FRAME: c->flagZ = Read(R[6] + imm, 4) == 0; return 0;
    // The destination register is the left operand: CMP r0, r2 followed by JL jumps when r2 is
    // below r0.
    case OP_CMP: Compare(c, R[d], R[s]); return 0;
    case OP_CMP_IMM: Compare(c, R[d], imm); return 0;
    case OP_SET: R[d] = R[s] == 0; return 0;
    case OP_ADD: R[d] += R[s]; return 0;
    case OP_ADD_IMM: R[d] += imm; return 0;
    // The comparison needs the old R[d], so it comes before the subtraction. The flags are those
    // of CMP, which lets a loop count down with SUB_IMM and JNE.
    case OP_SUB: Compare(c, R[d], R[s]); R[d] -= R[s]; return 0;
    case OP_SUB_IMM: Compare(c, R[d], imm); R[d] -= imm; return 0;
    case OP_MUL: R[d] *= R[s]; return 0;
    case OP_DIV: case OP_MOD:
      if (R[s] == 0) { error = RUNTIME_ERROR_DIVIDE; break; }
      R[d] = op == OP_DIV ? SignedQuotient(R[d], R[s]) : SignedRemainder(R[d], R[s]);
      return 0;
    case OP_SHL: R[d] = ShiftLeft(R[d], R[s]); return 0;
    case OP_SHR: R[d] = ShiftRightLogical(R[d], R[s]); return 0;
    case OP_SAR: R[d] = ShiftRightArithmetic(R[d], R[s]); return 0;
    case OP_NEG: R[d] = 0u - R[s]; return 0;
    case OP_NOT: R[d] = ~R[s]; return 0;
    case OP_AND: R[d] &= R[s]; return 0;
    case OP_OR: R[d] |= R[s]; return 0;
    case OP_XOR: R[d] ^= R[s]; return 0;
    case OP_JMP: case OP_JE: case OP_JNE: case OP_JG: case OP_JGE: case OP_JL: case OP_JLE:
    case OP_JA: case OP_JAE: case OP_JB: case OP_JBE: {
      const bool z = c->flagZ, l = c->flagL, b = c->flagB;
      // Indexed by distance from OP_JMP, so the entries must follow the opcode order. Z is tested
      // beside L and B because a zero test can set Z while an old L remains: JL is then not taken,
      // but JLE is.
      const bool taken[] = {true,      z,          !z,     !l && !z, !l || z, l && !z,
                            l || z,    !b && !z,   !b || z, b && !z, b || z};
      if (taken[op - OP_JMP]) c->pc = imm;
      return 0;
    }
    case OP_FTOI: R[d] = static_cast<uint32_t>(FloatToInt(BitsFloat(R[s]))); return 0;
    case OP_ITOF: R[d] = FloatBits(IntToFloat(static_cast<int32_t>(R[s]))); return 0;
    case OP_FADD: R[d] = FloatBits(BitsFloat(R[d]) + BitsFloat(R[s])); return 0;
    case OP_FSUB: {
      const float x = BitsFloat(R[d]), y = BitsFloat(R[s]);
      // With a NaN operand Z and L both end up 0, so JNE and JG are taken. B is cleared, so only
      // the signed jumps tell the order of two floats.
      c->flagZ = x == y;
      c->flagL = x < y;
      c->flagB = 0;
      R[d] = FloatBits(x - y);
      return 0;
    }
    case OP_FMUL: R[d] = FloatBits(BitsFloat(R[d]) * BitsFloat(R[s])); return 0;
    case OP_FDIV: R[d] = FloatBits(BitsFloat(R[d]) / BitsFloat(R[s])); return 0;
    case OP_FMOD: R[d] = FloatBits(FloatRemainder(BitsFloat(R[d]), BitsFloat(R[s]))); return 0;
    case OP_FNEG: R[d] = NegateFloatBits(R[s]); return 0;
    default: error = RUNTIME_ERROR_OPCODE; break;
  }
  // Each break out of the switch has set error first. The result 2 keeps the context untouched
  // once the error has been raised.
  RaiseRuntimeError(c, error);
  return 2;
}

}  // namespace

int ReferenceExecProgram(ScriptContext* context) {
  // A stop request or a context that is not running ends the slice before any instruction.
  if (g_stopScripts || context->state != SCRIPT_STATE_RUNNING) return 1;
  for (int n = 0; n < kSliceInstructions; ++n) {
    // The flag is checked after every instruction, so a stop set by a trap handler prevents the
    // next one. The context's state is not read here, since a result of 2 forbids touching it.
    if (Step(context) != 0 || g_stopScripts) return 1;
  }
  return 1;
}
