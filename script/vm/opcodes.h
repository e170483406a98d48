// The instruction set of the script machine, declared once.
//
// An instruction is an opcode byte followed at once (no alignment) by its operands in one
// of five forms:
//   NONE     nothing                                   1 byte
//   TRAP     16-bit little-endian builtin number       3 bytes
//   REG      register byte                             2 bytes
//   REG_IMM  register byte, 32-bit little-endian word  6 bytes
//   IMM      32-bit little-endian word                 5 bytes
// The register byte names the source register s in its high nibble and the destination d
// in its low nibble. The 32-bit word is an immediate, an absolute address, a displacement
// added to r6 (the frame forms), a byte count (enter, leave) or an absolute jump or call
// target. R[s], R[d] below are the named registers; M8/M16/M32[a] the byte, 16-bit or
// 32-bit little-endian word at address a; imm the 32-bit word; zx/sx zero and sign
// extension. All integer arithmetic wraps modulo 2^32.
//
// Registers: r0 results; r0-r5 temporaries; r6 frame pointer; r7 stack pointer (the stack
// grows down, r7 points at the last word pushed). Flags: Z (equal), L (less, signed),
// B (below, unsigned); only cmp, sub, the zero tests and fsub change them.
//
// "Flags of a against b": Z = (a == b), L = (a < b signed), B = (a < b unsigned), computed
// before a subtraction. Float flags (fsub): Z = (a == b), L = (a < b), B = 0; a NaN on
// either side leaves Z and L 0.
#pragma once

#include <cstdint>

// X(name, mnemonic, operand form): OP_<name> is the opcode, numbered in this order.
#define SCRIPT_OPCODES(X)                                                                   \
  X(NOP, "nop", NONE)                 /*  0 nothing */                                      \
  X(TRAP, "trap", TRAP)               /*  1 call the trap handler with the number */        \
  X(XCHG, "xchg", REG)                /*  2 swap R[s] and R[d] */                           \
  X(MOV, "movl", REG)                 /*  3 R[d] := R[s] */                                 \
  X(MOV_IMM, "movl", REG_IMM)         /*  4 R[d] := imm (numbers) */                        \
  X(MOV_SYM, "movl", REG_IMM)         /*  5 R[d] := imm (addresses of symbols, strings) */  \
  X(LOAD_U8_ABS, "movbl", REG_IMM)    /*  6 R[d] := zx M8[imm] */                           \
  X(LOAD_S8_ABS, "movsbl", REG_IMM)   /*  7 R[d] := sx M8[imm] */                           \
  X(LOAD_U16_ABS, "movwl", REG_IMM)   /*  8 R[d] := zx M16[imm] */                          \
  X(LOAD_S16_ABS, "movswl", REG_IMM)  /*  9 R[d] := sx M16[imm] */                          \
  X(LOAD_32_ABS, "movl", REG_IMM)     /* 10 R[d] := M32[imm] */                             \
  X(LEA_FRAME, "lea", REG_IMM)        /* 11 R[d] := r6 + imm */                             \
  X(LOAD_U8_FRAME, "movbl", REG_IMM)  /* 12 R[d] := zx M8[r6 + imm] */                      \
  X(LOAD_S8_FRAME, "movsbl", REG_IMM) /* 13 R[d] := sx M8[r6 + imm] */                      \
  X(LOAD_U16_FRAME, "movwl", REG_IMM) /* 14 R[d] := zx M16[r6 + imm] */                     \
  X(LOAD_S16_FRAME, "movswl", REG_IMM) /* 15 R[d] := sx M16[r6 + imm] */                    \
  X(LOAD_32_FRAME, "movl", REG_IMM)   /* 16 R[d] := M32[r6 + imm] */                        \
  X(LOAD_U8_IND, "movbl", REG)        /* 17 R[d] := zx M8[R[s]] */                          \
  X(LOAD_S8_IND, "movsbl", REG)       /* 18 R[d] := sx M8[R[s]] */                          \
  X(LOAD_U16_IND, "movwl", REG)       /* 19 R[d] := zx M16[R[s]] */                         \
  X(LOAD_S16_IND, "movswl", REG)      /* 20 R[d] := sx M16[R[s]] */                         \
  X(LOAD_32_IND, "movl", REG)         /* 21 R[d] := M32[R[s]] */                            \
  X(STORE_8_ABS, "movb", REG_IMM)     /* 22 M8[imm] := R[s] */                              \
  X(STORE_16_ABS, "movw", REG_IMM)    /* 23 M16[imm] := R[s] */                             \
  X(STORE_32_ABS, "movl", REG_IMM)    /* 24 M32[imm] := R[s] */                             \
  X(STORE_8_FRAME, "movb", REG_IMM)   /* 25 M8[r6 + imm] := R[s] */                         \
  X(STORE_16_FRAME, "movw", REG_IMM)  /* 26 M16[r6 + imm] := R[s] */                        \
  X(STORE_32_FRAME, "movl", REG_IMM)  /* 27 M32[r6 + imm] := R[s] */                        \
  X(STORE_8_IND, "movb", REG)         /* 28 M8[R[d]] := R[s] */                             \
  X(STORE_16_IND, "movw", REG)        /* 29 M16[R[d]] := R[s] */                            \
  X(STORE_32_IND, "movl", REG)        /* 30 M32[R[d]] := R[s] */                            \
  X(PUSH, "push", REG)                /* 31 r7 -= 4, check, M32[r7] := R[s] */              \
  X(PUSH_IMM, "push", IMM)            /* 32 r7 -= 4, check, M32[r7] := imm */               \
  X(POP, "pop", REG)                  /* 33 r7 += 4, check, R[d] := M32[r7 - 4] */          \
  X(ENTER, "enter", IMM)              /* 34 frame entry with imm bytes of locals */         \
  X(LEAVE, "leave", IMM)              /* 35 frame exit, or the end of the program */        \
  X(CALL, "call", IMM)                /* 36 push the next pc, pc := imm */                  \
  X(CALL_REG, "call", REG)            /* 37 push the next pc, pc := R[s] (0 is an error) */ \
  X(RET, "ret", NONE)                 /* 38 pop pc; 0xFFFFFFFF ends the program */          \
  X(PREOP, "preop", REG_IMM)          /* 39 M32[R[s]] += imm; R[d] := new */                \
  X(POSTOP, "postop", REG_IMM)        /* 40 R[d] := old M32[R[s]]; M32[R[s]] += imm */      \
  X(PREINC_8, "preinc", REG)          /* 41 M8[R[s]] += 1; R[d] := zx new */                \
  X(POSTINC_8, "postinc", REG)        /* 42 R[d] := zx old; M8[R[s]] += 1 */                \
  X(PREDEC_8, "predec", REG)          /* 43 M8[R[s]] -= 1; R[d] := zx new */                \
  X(POSTDEC_8, "postdec", REG)        /* 44 R[d] := zx old; M8[R[s]] -= 1 */                \
  X(PREINC_16, "preinc", REG)         /* 45 M16[R[s]] += 1; R[d] := zx new */               \
  X(POSTINC_16, "postinc", REG)       /* 46 R[d] := zx old; M16[R[s]] += 1 */               \
  X(PREDEC_16, "predec", REG)         /* 47 M16[R[s]] -= 1; R[d] := zx new */               \
  X(POSTDEC_16, "postdec", REG)       /* 48 R[d] := zx old; M16[R[s]] -= 1 */               \
  X(ZERO_8_ABS, "zerob", IMM)         /* 49 Z := (M8[imm] == 0) */                          \
  X(ZERO_16_ABS, "zerow", IMM)        /* 50 Z := (M16[imm] == 0) */                         \
  X(ZERO_32_ABS, "zerol", IMM)        /* 51 Z := (M32[imm] == 0) */                         \
  X(ZERO_8_FRAME, "zerob", IMM)       /* 52 Z := (M8[r6 + imm] == 0) */                     \
  X(ZERO_16_FRAME, "zerow", IMM)      /* 53 Z := (M16[r6 + imm] == 0) */                    \
  X(ZERO_32_FRAME, "zerol", IMM)      /* 54 Z := (M32[r6 + imm] == 0) */                    \
  X(CMP, "cmp", REG)                  /* 55 flags of R[d] against R[s] */                   \
  X(CMP_IMM, "cmp", REG_IMM)          /* 56 flags of R[d] against imm */                    \
  X(SET, "set", REG)                  /* 57 R[d] := (R[s] == 0) */                          \
  X(ADD, "add", REG)                  /* 58 R[d] += R[s] */                                 \
  X(ADD_IMM, "add", REG_IMM)          /* 59 R[d] += imm */                                  \
  X(SUB, "sub", REG)                  /* 60 flags of R[d] against R[s]; R[d] -= R[s] */     \
  X(SUB_IMM, "sub", REG_IMM)          /* 61 flags of R[d] against imm; R[d] -= imm */       \
  X(MUL, "mul", REG)                  /* 62 R[d] := low 32 bits of R[d] * R[s] */           \
  X(DIV, "div", REG)                  /* 63 R[d] /= R[s], signed, toward zero */            \
  X(MOD, "mod", REG)                  /* 64 R[d] %= R[s], signed, sign of R[d] */           \
  X(SHL, "shl", REG)                  /* 65 R[d] <<= R[s] & 31 */                           \
  X(SHR, "shr", REG)                  /* 66 R[d] >>= R[s] & 31, zeros in */                 \
  X(SAR, "sar", REG)                  /* 67 R[d] >>= R[s] & 31, sign in */                  \
  X(NEG, "neg", REG)                  /* 68 R[d] := 0 - R[s] */                             \
  X(NOT, "not", REG)                  /* 69 R[d] := ~R[s] */                                \
  X(AND, "and", REG)                  /* 70 R[d] &= R[s] */                                 \
  X(OR, "or", REG)                    /* 71 R[d] |= R[s] */                                 \
  X(XOR, "xor", REG)                  /* 72 R[d] ^= R[s] */                                 \
  X(JMP, "jmp", IMM)                  /* 73 pc := imm */                                    \
  X(JE, "je", IMM)                    /* 74 when Z */                                       \
  X(JNE, "jne", IMM)                  /* 75 when not Z */                                   \
  X(JG, "jg", IMM)                    /* 76 when not L and not Z */                         \
  X(JGE, "jge", IMM)                  /* 77 when not L, or Z */                             \
  X(JL, "jl", IMM)                    /* 78 when L and not Z */                             \
  X(JLE, "jle", IMM)                  /* 79 when L or Z */                                  \
  X(JA, "ja", IMM)                    /* 80 when not B and not Z */                         \
  X(JAE, "jae", IMM)                  /* 81 when not B, or Z */                             \
  X(JB, "jb", IMM)                    /* 82 when B and not Z */                             \
  X(JBE, "jbe", IMM)                  /* 83 when B or Z */                                  \
  X(FTOI, "ftoi", REG)                /* 84 R[d] := int of float R[s], toward zero */       \
  X(ITOF, "itof", REG)                /* 85 R[d] := float of int R[s] */                    \
  X(FADD, "fadd", REG)                /* 86 R[d] += R[s] (floats) */                        \
  X(FSUB, "fsub", REG)                /* 87 float flags of R[d] against R[s]; R[d] -= R[s] */ \
  X(FMUL, "fmul", REG)                /* 88 R[d] *= R[s] (floats) */                        \
  X(FDIV, "fdiv", REG)                /* 89 R[d] /= R[s] (floats) */                        \
  X(FMOD, "fmod", REG)                /* 90 R[d] := fmod(R[d], R[s]) (floats) */            \
  X(FNEG, "fneg", REG)                /* 91 R[d] := -R[s] (float) */

enum Opcode : uint8_t {
#define SCRIPT_OPCODE_ENUM(name, mnemonic, form) OP_##name,
  SCRIPT_OPCODES(SCRIPT_OPCODE_ENUM)
#undef SCRIPT_OPCODE_ENUM
  OPCODE_COUNT
};
static_assert(OPCODE_COUNT == 92 && OP_FNEG == 91, "the instruction set has 92 opcodes");

enum OperandForm : uint8_t {
  OPERANDS_NONE,
  OPERANDS_TRAP,
  OPERANDS_REG,
  OPERANDS_REG_IMM,
  OPERANDS_IMM,
};

// Length in bytes of an instruction of each operand form, opcode byte included.
inline constexpr uint8_t kOperandFormLength[] = {1, 3, 2, 6, 5};

inline constexpr OperandForm kOpcodeForm[OPCODE_COUNT] = {
#define SCRIPT_OPCODE_FORM(name, mnemonic, form) OPERANDS_##form,
    SCRIPT_OPCODES(SCRIPT_OPCODE_FORM)
#undef SCRIPT_OPCODE_FORM
};

inline constexpr const char* kOpcodeMnemonic[OPCODE_COUNT] = {
#define SCRIPT_OPCODE_MNEMONIC(name, mnemonic, form) mnemonic,
    SCRIPT_OPCODES(SCRIPT_OPCODE_MNEMONIC)
#undef SCRIPT_OPCODE_MNEMONIC
};

inline constexpr int InstructionLength(Opcode op) { return kOperandFormLength[kOpcodeForm[op]]; }

// Register roles.
inline constexpr int kResultRegister = 0;
inline constexpr int kFrameRegister = 6;
inline constexpr int kStackRegister = 7;

// The register byte: source in the high nibble, destination in the low one.
inline constexpr uint8_t RegisterByte(int source, int dest) {
  return static_cast<uint8_t>(source << 4 | dest);
}

// The argument clean-up after a call with arguments is add $4n to r7: opcode and register
// byte read as one little-endian 16-bit word are this value, and the builtin dispatcher
// looks for it at a builtin's return address.
inline constexpr uint16_t kArgumentCleanupWord =
    static_cast<uint16_t>(RegisterByte(kStackRegister, kStackRegister) << 8 | OP_ADD_IMM);
static_assert(kArgumentCleanupWord == 0x773B, "clean-up is the bytes 3B 77");

// Frames. enter N: r7 -= 24 + N (checked), r1..r6 saved at r7 + N .. r7 + N + 20, and
// r6 := r7 + N + 20. In a function the return address is at r6 + 4, argument k at
// r6 + 8 + 4k, the saved registers at r6 - 20 .. r6 + 3 and the N bytes of locals at
// r6 - 20 - N .. r6 - 21. leave N undoes this and leaves r7 at the return address; at the
// outermost frame of the stack it ends the program instead, with r0 as its result.
inline constexpr uint32_t kFrameSaveBytes = 24;
inline constexpr int32_t kFirstArgumentOffset = 8;
inline constexpr int32_t kLocalsEndOffset = -20;

// The return address that ends a program when a ret pops it (the entry of a thread).
inline constexpr uint32_t kEndOfProgramAddress = 0xFFFFFFFFu;
