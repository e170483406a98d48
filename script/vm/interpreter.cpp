// The interpreter loop. Registers, flags and pc live in locals during a slice and go back
// to the context at its end, around a trap and before a runtime error. Dispatch is a jump
// table (GCC's labels as values) over the 16-bit word of the opcode and the byte after it:
// for most words that is the opcode's handler, so the opcode range test costs nothing
// (bytes above 91 land on the illegal-opcode entry), but the register bytes that the
// compiler writes most get handlers of their own with the register numbers fixed, which
// address the register file at known places. Operands are unaligned and read with memcpy;
// integer arithmetic is done in uint32_t, so it wraps.
#include "script/vm/interpreter.h"

#include <cstring>

#include "host/error_message.h"
#include "script/vm/arithmetic.h"
#include "script/vm/opcodes.h"
#include "script/vm/thread_slots.h"

volatile int32_t g_stopScripts;
ScriptContext* g_currentContext;

int CurrentScriptSlot() { return g_currentContext ? static_cast<int>(g_currentContext->slot) : 0; }

namespace {
int EndSliceTrap(uint32_t, ScriptContext*) { return 1; }
}  // namespace

TrapHandler g_trapHandler = EndSliceTrap;
SliceEndHandler g_sliceEndHandler;

int SetTrapHandler(TrapHandler handler, SliceEndHandler slice_end) {
  g_trapHandler = handler ? handler : EndSliceTrap;
  g_sliceEndHandler = handler ? slice_end : nullptr;
  return 1;
}

const char* const kRuntimeErrorText[4] = {
    "０で除算しました",
    "プログラム領域をオーバーしました",
    "スタック領域をオーバーしました",
    "不正な命令コードが現れました",
};

void RaiseRuntimeError(ScriptContext* context, RuntimeError code) {
  ShowErrorMessage(1, "%s", kRuntimeErrorText[code]);
  context->state = SCRIPT_STATE_EXIT;
  g_stopScripts = 1;
}

namespace {

inline uint8_t Load8(uint32_t a) { return *ScriptPointer(a); }
inline uint16_t Load16(uint32_t a) {
  uint16_t v;
  std::memcpy(&v, ScriptPointer(a), sizeof v);
  return v;
}
inline uint32_t Load32(uint32_t a) {
  uint32_t v;
  std::memcpy(&v, ScriptPointer(a), sizeof v);
  return v;
}
inline void Store8(uint32_t a, uint32_t v) { *ScriptPointer(a) = static_cast<uint8_t>(v); }
inline void Store16(uint32_t a, uint32_t v) {
  const uint16_t h = static_cast<uint16_t>(v);
  std::memcpy(ScriptPointer(a), &h, sizeof h);
}
inline void Store32(uint32_t a, uint32_t v) { std::memcpy(ScriptPointer(a), &v, sizeof v); }

// A register byte as a 32-bit value that the compiler cannot narrow: kept as a byte, a
// spill would store one byte and its reload read four, which the processor cannot forward
// from the store.
inline uint32_t RegisterByteAt(const uint8_t* p) {
  uint32_t v = *p;
  asm("" : "+r"(v));
  return v;
}

// A register's value, loaded on its own: the compiler would otherwise copy several
// registers at once with one wide load, which the processor cannot forward from the
// separate stores that just wrote them.
inline uint32_t Separate(uint32_t v) {
  asm("" : "+r"(v));
  return v;
}

inline uint32_t WordAt(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline uint32_t UnalignedWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint32_t SignExtend8(uint32_t v) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
}
inline uint32_t SignExtend16(uint32_t v) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
}

// The (opcode, register byte) pairs with handlers of their own: the compiler's temporaries
// r0 to r3 in the pairings its code generator writes, and the frame forms on them.
#define SAME_REGISTER_BYTES(X, op) X(op, 0x00) X(op, 0x11) X(op, 0x22) X(op, 0x33)
#define FRAME_DEST_BYTES(X, op) X(op, 0x60) X(op, 0x61) X(op, 0x62) X(op, 0x63)
#define FRAME_SOURCE_BYTES(X, op) X(op, 0x06) X(op, 0x16) X(op, 0x26) X(op, 0x36)
#define PUSH_BYTES(X, op) X(op, 0x07) X(op, 0x17) X(op, 0x27) X(op, 0x37)
#define PAIR_BYTES(X, op) \
  X(op, 0x02) X(op, 0x03) X(op, 0x13) X(op, 0x23) X(op, 0x20) X(op, 0x21) X(op, 0x30) X(op, 0x10)
#define SPECIALIZED_HANDLERS(X)                                                              \
  X(MUL, 0x03) SAME_REGISTER_BYTES(X, MOV_IMM) SAME_REGISTER_BYTES(X, MOV_SYM)              \
  SAME_REGISTER_BYTES(X, CMP_IMM) SAME_REGISTER_BYTES(X, LOAD_S8_IND)                       \
  SAME_REGISTER_BYTES(X, LOAD_U8_IND) SAME_REGISTER_BYTES(X, LOAD_32_IND)                   \
  FRAME_DEST_BYTES(X, LOAD_32_FRAME) FRAME_DEST_BYTES(X, LEA_FRAME)                         \
  FRAME_SOURCE_BYTES(X, STORE_32_FRAME) PUSH_BYTES(X, PUSH)                                 \
  PAIR_BYTES(X, ADD) PAIR_BYTES(X, SUB) PAIR_BYTES(X, AND) PAIR_BYTES(X, OR)                \
  PAIR_BYTES(X, XOR) PAIR_BYTES(X, SHL) PAIR_BYTES(X, CMP) PAIR_BYTES(X, XCHG)              \
  PAIR_BYTES(X, STORE_8_IND) PAIR_BYTES(X, STORE_32_IND)

struct SpecializedHandler {
  uint16_t word;  // opcode | register byte << 8
  const void* label;
};

// Handlers by the 16-bit word at pc.
const void* g_wordDispatch[65536];

bool FillWordDispatch(const void* const* by_opcode, const SpecializedHandler* special,
                      size_t count) {
  for (uint32_t word = 0; word < 65536; ++word) g_wordDispatch[word] = by_opcode[word & 255];
  for (size_t i = 0; i < count; ++i) g_wordDispatch[special[i].word] = special[i].label;
  return true;
}

// One slice; ExecProgram then lets the trap handler's side end it.
int RunSlice(ScriptContext* context) {
  if (g_stopScripts) return 1;
  if (context->state != SCRIPT_STATE_RUNNING) return 1;

#define ILLEGAL_4 &&op_illegal, &&op_illegal, &&op_illegal, &&op_illegal
#define ILLEGAL_16 ILLEGAL_4, ILLEGAL_4, ILLEGAL_4, ILLEGAL_4
#define ILLEGAL_64 ILLEGAL_16, ILLEGAL_16, ILLEGAL_16, ILLEGAL_16
#define DISPATCH_ENTRY(name, mnemonic, form) &&op_##name,
  static const void* const kDispatch[256] = {
      SCRIPT_OPCODES(DISPATCH_ENTRY)
      // 164 byte values above the last opcode.
      ILLEGAL_64, ILLEGAL_64, ILLEGAL_16, ILLEGAL_16, ILLEGAL_4,
  };
#undef DISPATCH_ENTRY
#undef ILLEGAL_64
#undef ILLEGAL_16
#undef ILLEGAL_4
  static_assert(OPCODE_COUNT + 164 == 256, "every byte value has an entry");
#define SPECIALIZED_ENTRY(op, regs) {static_cast<uint16_t>(OP_##op | (regs) << 8), &&op_##op##_##regs},
  static const SpecializedHandler kSpecialized[] = {SPECIALIZED_HANDLERS(SPECIALIZED_ENTRY)};
#undef SPECIALIZED_ENTRY
  // Filled once, at the first slice of the process (the initialisation is thread-safe).
  static const bool word_dispatch_filled = FillWordDispatch(
      kDispatch, kSpecialized, sizeof kSpecialized / sizeof kSpecialized[0]);
  (void)word_dispatch_filled;

  uint32_t R[8];
  const uint8_t* pc;
  // The flags are 0 or 1, kept in whole words and stored to the context as bytes: as byte
  // locals, their copies around a trap cost more.
  uint32_t z, l, b;
  uint32_t stack_base, stack_size;
  int budget = kSliceInstructions;
  uint32_t s, d, imm;
  RuntimeError error;

// A trap copies the registers one by one: the handler has just written some of them in
// the context (the result in r0), and the interpreter's own last writes to R are as
// fresh; a block copy would read each side with wide loads that the processor cannot
// forward from those separate stores. At a slice's start and end the block copy is cheaper.
#define COPY_REGISTERS(to, from)                                              \
  do {                                                                        \
    for (int i_ = 0; i_ < 8; ++i_) (to)[i_] = Separate((from)[i_]);           \
  } while (0)
// Registers, pc and flags: what a trap's handler may change.
#define LOAD_STATE_WITH(copy)                    \
  do {                                           \
    copy(R, context->r);                         \
    pc = ScriptPointer(context->pc);             \
    z = context->flagZ;                          \
    l = context->flagL;                          \
    b = context->flagB;                          \
  } while (0)
#define SAVE_STATE_WITH(copy)                           \
  do {                                                  \
    copy(context->r, R);                                \
    context->pc = ScriptAddress(pc);                    \
    context->flagZ = static_cast<uint8_t>(z);           \
    context->flagL = static_cast<uint8_t>(l);           \
    context->flagB = static_cast<uint8_t>(b);           \
  } while (0)
#define COPY_BLOCK(to, from) std::memcpy(to, from, sizeof R)
// A slice's start also reads the stack's bounds. They are the program's, set when it is
// created, and no handler moves them, so a trap does not read them back.
#define LOAD_STATE()                             \
  do {                                           \
    LOAD_STATE_WITH(COPY_BLOCK);                 \
    stack_base = context->stackBase;             \
    stack_size = context->stackSize;             \
  } while (0)
#define SAVE_STATE() SAVE_STATE_WITH(COPY_BLOCK)
// The register byte, masked to r0-r7: nibbles 8-15 would index past the context.
#define REGS()                                  \
  do {                                          \
    const uint32_t regs = RegisterByteAt(pc);   \
    s = (regs >> 4) & 7;                        \
    d = regs & 7;                               \
    pc += 1;                                    \
  } while (0)
#define IMM()                             \
  do {                                    \
    std::memcpy(&imm, pc, sizeof imm);    \
    pc += 4;                              \
  } while (0)
#define STACK_OK(sp) (static_cast<uint32_t>((sp) - stack_base) < stack_size)
// After every instruction: the stop flag, then the slice's count. The flag is compared in
// memory, one instruction with its jump, where the compiler would load the volatile into a
// register and test it there.
#define CHECK()                                                               \
  do {                                                                        \
    asm goto("cmpl $0, %0\n\tjne %l1" : : "m"(g_stopScripts) : "cc" : done); \
    if (--budget == 0) goto done;                                             \
  } while (0)
// To the handler of the instruction at pc, with pc past its opcode. The byte after the
// opcode is read with it even when the instruction has no more: code lies in a program
// image, and an image ends in its 4-byte count.
#define DISPATCH()                            \
  do {                                        \
    uint16_t word;                            \
    std::memcpy(&word, pc, sizeof word);      \
    ++pc;                                     \
    goto* g_wordDispatch[word];               \
  } while (0)
// To the handler with fixed registers of the instruction at pc, known to be (op, regs): a
// direct jump where the next instruction is the one the compiler always writes there.
#define TO_HANDLER(op, regs) \
  do {                       \
    ++pc;                    \
    goto op_##op##_##regs;   \
  } while (0)
// The same for an instruction whose handler depends on its opcode alone, when the byte at
// pc is that opcode; any other instruction goes through the table.
#define TO_OPCODE_HANDLER(op) \
  do {                        \
    if (*pc == OP_##op) {     \
      ++pc;                   \
      goto op_##op;           \
    }                         \
    DISPATCH();               \
  } while (0)
#define NEXT()   \
  do {           \
    CHECK();     \
    DISPATCH();  \
  } while (0)
// enter with imm bytes of locals, from the stack pointer sp (the value of r7).
#define ENTER_FROM(sp)                         \
  do {                                         \
    const uint32_t top = (sp) - kFrameSaveBytes - imm; \
    R[7] = top;                                \
    if (!STACK_OK(top)) goto stack_error;      \
    const uint32_t save = top + imm;           \
    Store32(save, Separate(R[1]));                       \
    Store32(save + 4, Separate(R[2]));                   \
    Store32(save + 8, Separate(R[3]));                   \
    Store32(save + 12, Separate(R[4]));                  \
    Store32(save + 16, Separate(R[5]));                  \
    Store32(save + 20, Separate(R[6]));                  \
    R[6] = save + 20;                          \
    NEXT();                                    \
  } while (0)
// ret from the stack pointer sp (the value of r7). The argument clean-up after a call
// (add to r7) runs at once, once the ret has been counted and the stop flag read.
#define RET_FROM(sp)                                         \
  do {                                                       \
    const uint32_t after = (sp) + 4;                         \
    R[7] = after;                                            \
    if (!STACK_OK(after)) goto stack_error;                  \
    imm = Load32(after - 4);                                 \
    pc = ScriptPointer(imm);                                 \
    if (imm == kEndOfProgramAddress) {                       \
      context->state = SCRIPT_STATE_ENDED;                   \
      goto done;                                             \
    }                                                        \
    CHECK();                                                 \
    if (pc[0] != OP_ADD_IMM || (pc[1] & 7) != kStackRegister) DISPATCH(); \
    std::memcpy(&imm, pc + 2, sizeof imm);                   \
    pc += 6;                                                 \
    R[7] = after + imm;                                      \
    NEXT();                                                  \
  } while (0)
#define FLAGS(x, y)                                                  \
  do {                                                               \
    z = (x) == (y);                                                  \
    l = static_cast<int32_t>(x) < static_cast<int32_t>(y);           \
    b = (x) < (y);                                                   \
  } while (0)
#define JUMP_IF(condition) \
  do {                     \
    IMM();                 \
    if (condition) pc = ScriptPointer(imm); \
    NEXT();                \
  } while (0)

// push, with pc past it; value is read after r7 has moved (push r7 pushes the new r7).
// The compiler pushes each argument right after the movl or lea that sets it: that push
// runs in the movl's or the lea's handler, once they have been counted and the stop flag
// read, with the value at hand.
#define PUSH_VALUE(value)                   \
  do {                                      \
    R[7] -= 4;                              \
    if (!STACK_OK(R[7])) goto stack_error;  \
    Store32(R[7], value);                   \
  } while (0)
#define RUN_PUSH_VALUE(value) \
  do {                        \
    PUSH_VALUE(value);        \
    NEXT();                   \
  } while (0)

// jge right after the compare of x with y, with both at hand: jumps when x >= y (not L, or
// Z). Each way has its own dispatch, so that the processor predicts the instruction after
// the jump apart from the one after the fall-through.
#define RUN_JGE_ON(x, y)                                         \
  do {                                                           \
    if (static_cast<int32_t>(x) >= static_cast<int32_t>(y)) {    \
      pc = ScriptPointer(UnalignedWord(pc + 1));                 \
      CHECK();                                                   \
      DISPATCH();                                                \
    }                                                            \
    pc += 5;                                                     \
    CHECK();                                                     \
    DISPATCH();                                                  \
  } while (0)
// The instructions with handlers for fixed register bytes: each one from its operands
// (after the register byte) to its dispatch, on registers S_ and D_.
// The compiler computes "local op constant" as movl $k, rA; movl off(r6), rB; op rA, rB and
// "local op local" as movl off(r6), rA; movl off2(r6), rB; op rA, rB, with B = A + 2 for
// A = r0 (and r1 after a movl, r3 after a movl or a load of r2). The load and the common
// operations run here, each after the one before has been counted and the stop flag read,
// with both values at hand.
#define RUN_LOAD_AND_OP(A_, B_, a_value)                                                \
  do {                                                                                  \
    const uint32_t local = Load32(R[6] + UnalignedWord(pc + 2));                        \
    R[B_] = local;                                                                      \
    pc += 6;                                                                            \
    CHECK();                                                                            \
    const uint32_t next = WordAt(pc);                                                   \
    constexpr uint32_t kPair = ((A_) << 4 | (B_)) << 8;                                 \
    if (next == (OP_SUB | kPair)) {                                                     \
      FLAGS(local, a_value);                                                            \
      R[B_] = local - (a_value);                                                        \
      pc += 2;                                                                          \
      CHECK();                                                                          \
      /* A loop's test i < n: the compiler jumps out on jge. An argument n - k is */    \
      /* pushed instead. */                                                             \
      if (*pc == OP_JGE) RUN_JGE_ON(local, a_value);                                    \
      if ((B_) == 2 && WordAt(pc) == (OP_PUSH | 0x27 << 8)) TO_HANDLER(PUSH, 0x27);     \
      if ((B_) == 3 && WordAt(pc) == (OP_PUSH | 0x37 << 8)) TO_HANDLER(PUSH, 0x37);     \
      DISPATCH();                                                                       \
    }                                                                                   \
    if (next == (OP_ADD | kPair)) {                                                     \
      R[B_] = local + (a_value);                                                        \
      pc += 2;                                                                          \
      NEXT();                                                                           \
    }                                                                                   \
    if (next == (OP_AND | kPair)) {                                                     \
      R[B_] = local & (a_value);                                                        \
      pc += 2;                                                                          \
      CHECK();                                                                          \
      /* An index i & m, scaled next to an element's offset. */                         \
      if ((B_) == 3 && WordAt(pc) == (OP_MUL | 0x03 << 8)) TO_HANDLER(MUL, 0x03);       \
      DISPATCH();                                                                       \
    }                                                                                   \
    if (next == (OP_SHL | kPair)) {                                                     \
      R[B_] = ShiftLeft(local, a_value);                                                \
      pc += 2;                                                                          \
      NEXT();                                                                           \
    }                                                                                   \
    if ((B_) == 2 && next == (OP_LOAD_32_FRAME | 0x63 << 8)) TO_HANDLER(LOAD_32_FRAME, 0x63); \
    DISPATCH();                                                                         \
  } while (0)
#define RUN_MOV_IMM(S_, D_)                                                            \
  do {                                                                                 \
    IMM();                                                                             \
    R[D_] = imm;                                                                       \
    CHECK();                                                                           \
    constexpr uint32_t kLoaded = (D_) == 2 ? 3 : (D_) + 2;                             \
    if ((D_) < 3 && WordAt(pc) == (OP_LOAD_32_FRAME | (0x60 | kLoaded) << 8))          \
      RUN_LOAD_AND_OP(D_, kLoaded, imm);                                               \
    if (WordAt(pc) == (OP_PUSH | ((D_) << 4 | kStackRegister) << 8)) {                 \
      pc += 2;                                                                         \
      RUN_PUSH_VALUE(imm);                                                             \
    }                                                                                  \
    DISPATCH();                                                                        \
  } while (0)
#define RUN_MOV_SYM(S_, D_) RUN_MOV_IMM(S_, D_)
#define RUN_CMP_IMM(S_, D_) \
  IMM();                    \
  FLAGS(R[D_], imm);        \
  NEXT()
#define RUN_LOAD_S8_IND(S_, D_)         \
  R[D_] = SignExtend8(Load8(R[S_]));    \
  NEXT()
#define RUN_LOAD_U8_IND(S_, D_) \
  R[D_] = Load8(R[S_]);         \
  NEXT()
#define RUN_LOAD_32_IND(S_, D_) \
  R[D_] = Load32(R[S_]);        \
  NEXT()
// p[i] = v on bytes, as the compiler writes it: movl $v, r0; movl p(r6), r2;
// movl i(r6), r3; add r2, r3; movb r0, (r3). Entered with the load of r3 run (index is the
// value loaded) and the add next; the add and the store run here, each after the one
// before has been counted and the stop flag read.
#define RUN_STORE_ELEMENT(index)                                                       \
  do {                                                                                 \
    const uint32_t element = (index) + R[2];                                           \
    R[3] = element;                                                                    \
    pc += 2;                                                                           \
    CHECK();                                                                           \
    if (WordAt(pc) != (OP_STORE_8_IND | 0x03 << 8)) DISPATCH();                        \
    Store8(element, R[0]);                                                             \
    pc += 2;                                                                           \
    CHECK();                                                                           \
    if (WordAt(pc) == (OP_LOAD_32_FRAME | 0x60 << 8)) TO_HANDLER(LOAD_32_FRAME, 0x60); \
    DISPATCH();                                                                        \
  } while (0)
#define RUN_LOAD_32_FRAME(S_, D_)                                                      \
  do {                                                                                 \
    IMM();                                                                             \
    const uint32_t first = Load32(R[6] + imm);                                         \
    R[D_] = first;                                                                     \
    CHECK();                                                                           \
    constexpr uint32_t kLoaded = (D_) == 0 ? 2 : 3;                                    \
    if (((D_) == 0 || (D_) == 2) &&                                                    \
        WordAt(pc) == (OP_LOAD_32_FRAME | (0x60 | kLoaded) << 8))                      \
      RUN_LOAD_AND_OP(D_, kLoaded, first);                                             \
    if (kFixedRegisters && (D_) == 3 && WordAt(pc) == (OP_ADD | 0x23 << 8))            \
      RUN_STORE_ELEMENT(first);                                                        \
    if (kFixedRegisters && (D_) == 0 && WordAt(pc) == (OP_LEA_FRAME | 0x62 << 8))      \
      TO_HANDLER(LEA_FRAME, 0x62);                                                     \
    DISPATCH();                                                                        \
  } while (0)
#define RUN_STORE_32_FRAME(S_, D_) \
  IMM();                           \
  Store32(R[6] + imm, R[S_]);      \
  NEXT()
// The compiler keeps r0 across a call by exchanging it with the last argument's register
// right after that argument's push: push rS, r7; xchg rS, r0; call.
#define RUN_PUSH(S_, D_)                                                               \
  do {                                                                                 \
    PUSH_VALUE(R[S_]);                                                                 \
    CHECK();                                                                           \
    if (kFixedRegisters && (S_) == 2 && WordAt(pc) == (OP_XCHG | 0x20 << 8))           \
      TO_HANDLER(XCHG, 0x20);                                                          \
    if (kFixedRegisters && (S_) == 3 && WordAt(pc) == (OP_XCHG | 0x30 << 8))           \
      TO_HANDLER(XCHG, 0x30);                                                          \
    DISPATCH();                                                                        \
  } while (0)
// A function's result computed last, in r0, before its leave.
#define RUN_ADD(S_, D_)                                      \
  R[D_] += R[S_];                                            \
  CHECK();                                                   \
  if (kFixedRegisters && (D_) == 0) TO_OPCODE_HANDLER(LEAVE); \
  DISPATCH()
// a[i] on 4-byte elements, as the compiler writes it: movl $4, r0; i into r3; mul r0, r3;
// movsym a, r1; add r3, r1; movl (r1), r1, and often push r1, r7 as an argument. Entered
// with the mul run (offset is its product) and the movsym next; the rest runs here, each
// instruction after the one before has been counted and the stop flag read.
#define RUN_LOAD_ELEMENT(offset)                                      \
  do {                                                                \
    const uint32_t base = UnalignedWord(pc + 2);                      \
    R[1] = base;                                                      \
    pc += 6;                                                          \
    CHECK();                                                          \
    if (WordAt(pc) != (OP_ADD | 0x31 << 8)) DISPATCH();               \
    const uint32_t element = base + (offset);                         \
    R[1] = element;                                                   \
    pc += 2;                                                          \
    CHECK();                                                          \
    if (WordAt(pc) != (OP_LOAD_32_IND | 0x11 << 8)) DISPATCH();       \
    const uint32_t value = Load32(element);                           \
    R[1] = value;                                                     \
    pc += 2;                                                          \
    CHECK();                                                          \
    if (WordAt(pc) != (OP_PUSH | 0x17 << 8)) DISPATCH();              \
    pc += 2;                                                          \
    RUN_PUSH_VALUE(value);                                            \
  } while (0)
#define RUN_MUL(S_, D_)                                                                \
  do {                                                                                 \
    const uint32_t product = R[D_] * R[S_];                                            \
    R[D_] = product;                                                                   \
    CHECK();                                                                           \
    if (kFixedRegisters && (D_) == 3 && WordAt(pc) == (OP_MOV_SYM | 0x11 << 8))         \
      RUN_LOAD_ELEMENT(product);                                                       \
    DISPATCH();                                                                        \
  } while (0)
#define RUN_SUB(S_, D_)     \
  FLAGS(R[D_], R[S_]);      \
  R[D_] -= R[S_];           \
  NEXT()
#define RUN_AND(S_, D_) \
  R[D_] &= R[S_];       \
  NEXT()
#define RUN_OR(S_, D_) \
  R[D_] |= R[S_];      \
  NEXT()
#define RUN_XOR(S_, D_) \
  R[D_] ^= R[S_];       \
  NEXT()
#define RUN_SHL(S_, D_)                 \
  R[D_] = ShiftLeft(R[D_], R[S_]);      \
  NEXT()
#define RUN_CMP(S_, D_)    \
  FLAGS(R[D_], R[S_]);     \
  NEXT()
// The compiler's xchg is the one before a call (above).
#define RUN_XCHG(S_, D_)            \
  do {                              \
    const uint32_t t = R[S_];       \
    R[S_] = R[D_];                  \
    R[D_] = t;                      \
    CHECK();                        \
    TO_OPCODE_HANDLER(CALL);        \
  } while (0)
#define RUN_STORE_8_IND(S_, D_) \
  Store8(R[D_], R[S_]);         \
  NEXT()
#define RUN_STORE_32_IND(S_, D_) \
  Store32(R[D_], R[S_]);         \
  NEXT()
// x op= y, as the compiler writes it: lea x(r6), rB; movl (rB), rB; op rA, rB;
// lea x(r6), rC; movl rB, (rC), with (A, B, C) = (r0, r2, r1) or (r2, r1, r0). Reached from
// the lea's handler with the lea and the load run and pc past the load; the rest runs here,
// each instruction after the one before has been counted and the stop flag read.
#define RUN_UPDATE_LOCAL(B_)                                                          \
  do {                                                                                \
    constexpr uint32_t kA = (B_) == 2 ? 0 : 2, kC = (B_) == 2 ? 1 : 0;                \
    CHECK();                                                                          \
    const uint32_t op_word = WordAt(pc);                                              \
    constexpr uint32_t kOpRegs = (kA << 4 | (B_)) << 8;                               \
    if (op_word == (OP_ADD | kOpRegs)) R[B_] += R[kA];                                \
    else if (op_word == (OP_XOR | kOpRegs)) R[B_] ^= R[kA];                           \
    else DISPATCH();                                                                  \
    pc += 2;                                                                          \
    CHECK();                                                                          \
    if (WordAt(pc) != (OP_LEA_FRAME | (kFrameRegister << 4 | kC) << 8)) DISPATCH();   \
    R[kC] = R[6] + UnalignedWord(pc + 2);                                             \
    pc += 6;                                                                          \
    CHECK();                                                                          \
    if (WordAt(pc) != (OP_STORE_32_IND | ((B_) << 4 | kC) << 8)) DISPATCH();          \
    Store32(R[kC], R[B_]);                                                            \
    pc += 2;                                                                          \
    CHECK();                                                                          \
    TO_OPCODE_HANDLER(JMP);                                                           \
  } while (0)
// The compiler reaches a local variable by lea and then an access through the same
// register. Such an access runs here, with the address at hand, after the lea has been
// counted and the stop flag read like after any instruction.
#define RUN_LEA_FRAME(S_, D_)                                                         \
  do {                                                                                \
    IMM();                                                                            \
    const uint32_t address = R[6] + imm;                                              \
    R[D_] = address;                                                                  \
    CHECK();                                                                          \
    const uint32_t next_regs = RegisterByteAt(pc + 1);                                \
    if ((pc[0] == OP_LOAD_32_IND || pc[0] == OP_POSTOP) && ((next_regs >> 4) & 7) == (D_)) { \
      const uint32_t value = Load32(address);                                         \
      const uint32_t dest = next_regs & 7;                                            \
      if (pc[0] == OP_POSTOP) {                                                       \
        std::memcpy(&imm, pc + 2, sizeof imm);                                        \
        Store32(address, value + imm);                                                \
        pc += 6;                                                                      \
        if (kFixedRegisters) {                                                        \
          /* A loop's step k++ and then its jmp back. */                              \
          R[dest] = value;                                                            \
          CHECK();                                                                    \
          TO_OPCODE_HANDLER(JMP);                                                     \
        }                                                                             \
      } else {                                                                        \
        pc += 2;                                                                      \
        if (kFixedRegisters && next_regs == ((D_) << 4 | (D_))) {                     \
          R[D_] = value;                                                              \
          if ((D_) == 2) goto update_local_r2;                                        \
          if ((D_) == 1) goto update_local_r1;                                        \
        }                                                                             \
      }                                                                               \
      R[dest] = value;                                                                \
      NEXT();                                                                         \
    }                                                                                 \
    if (pc[0] == OP_STORE_32_IND && (next_regs & 7) == (D_)) {                        \
      Store32(address, R[(next_regs >> 4) & 7]);                                      \
      pc += 2;                                                                        \
      NEXT();                                                                         \
    }                                                                                 \
    if (pc[0] == OP_PUSH && next_regs == ((D_) << 4 | kStackRegister)) {              \
      pc += 2;                                                                        \
      RUN_PUSH_VALUE(address);                                                        \
    }                                                                                 \
    DISPATCH();                                                                       \
  } while (0)
#define SPECIALIZED_HANDLER(op, regs)                                  \
  op_##op##_##regs : {                                                 \
    [[maybe_unused]] constexpr uint32_t kSource = ((regs) >> 4) & 7, kDest = (regs) & 7; \
    [[maybe_unused]] constexpr bool kFixedRegisters = true;            \
    pc += 1;                                                           \
    RUN_##op(kSource, kDest);                                          \
  }

  // The handlers with fixed registers shadow this: groups that need their registers
  // fixed run only there.
  [[maybe_unused]] constexpr bool kFixedRegisters = false;

  LOAD_STATE();
  DISPATCH();

  SPECIALIZED_HANDLERS(SPECIALIZED_HANDLER)

update_local_r2:
  RUN_UPDATE_LOCAL(2);
update_local_r1:
  RUN_UPDATE_LOCAL(1);

op_NOP:
  NEXT();
op_TRAP: {
  uint16_t number;
  std::memcpy(&number, pc, sizeof number);
  pc += 2;
  SAVE_STATE_WITH(COPY_REGISTERS);
  // A nonzero result ends the slice; the context may be gone (jump, longjmp).
  if (g_trapHandler(number, context)) return 1;
  LOAD_STATE_WITH(COPY_REGISTERS);
  if (context->state != SCRIPT_STATE_RUNNING) return 1;
  CHECK();
  // A builtin's stub is trap N; ret: the ret runs here, once the trap has been counted and
  // the stop flag read, from the pc and the stack that the handler left.
  if (*pc != OP_RET) DISPATCH();
  ++pc;
  RET_FROM(R[7]);
}
op_XCHG:
  REGS();
  RUN_XCHG(s, d);
op_MOV:
  REGS();
  R[d] = R[s];
  NEXT();
op_MOV_IMM:
op_MOV_SYM:
  REGS();
  IMM();
  R[d] = imm;
  NEXT();
op_LOAD_U8_ABS:
  REGS();
  IMM();
  R[d] = Load8(imm);
  NEXT();
op_LOAD_S8_ABS:
  REGS();
  IMM();
  R[d] = SignExtend8(Load8(imm));
  NEXT();
op_LOAD_U16_ABS:
  REGS();
  IMM();
  R[d] = Load16(imm);
  NEXT();
op_LOAD_S16_ABS:
  REGS();
  IMM();
  R[d] = SignExtend16(Load16(imm));
  NEXT();
op_LOAD_32_ABS:
  REGS();
  IMM();
  R[d] = Load32(imm);
  NEXT();
op_LEA_FRAME:
  REGS();
  RUN_LEA_FRAME(s, d);
op_LOAD_U8_FRAME:
  REGS();
  IMM();
  R[d] = Load8(R[6] + imm);
  NEXT();
op_LOAD_S8_FRAME:
  REGS();
  IMM();
  R[d] = SignExtend8(Load8(R[6] + imm));
  NEXT();
op_LOAD_U16_FRAME:
  REGS();
  IMM();
  R[d] = Load16(R[6] + imm);
  NEXT();
op_LOAD_S16_FRAME:
  REGS();
  IMM();
  R[d] = SignExtend16(Load16(R[6] + imm));
  NEXT();
op_LOAD_32_FRAME:
  REGS();
  IMM();
  R[d] = Load32(R[6] + imm);
  NEXT();
op_LOAD_U8_IND:
  REGS();
  RUN_LOAD_U8_IND(s, d);
op_LOAD_S8_IND:
  REGS();
  RUN_LOAD_S8_IND(s, d);
op_LOAD_U16_IND:
  REGS();
  R[d] = Load16(R[s]);
  NEXT();
op_LOAD_S16_IND:
  REGS();
  R[d] = SignExtend16(Load16(R[s]));
  NEXT();
op_LOAD_32_IND:
  REGS();
  RUN_LOAD_32_IND(s, d);
op_STORE_8_ABS:
  REGS();
  IMM();
  Store8(imm, R[s]);
  NEXT();
op_STORE_16_ABS:
  REGS();
  IMM();
  Store16(imm, R[s]);
  NEXT();
op_STORE_32_ABS:
  REGS();
  IMM();
  Store32(imm, R[s]);
  NEXT();
op_STORE_8_FRAME:
  REGS();
  IMM();
  Store8(R[6] + imm, R[s]);
  NEXT();
op_STORE_16_FRAME:
  REGS();
  IMM();
  Store16(R[6] + imm, R[s]);
  NEXT();
op_STORE_32_FRAME:
  REGS();
  RUN_STORE_32_FRAME(s, d);
op_STORE_8_IND:
  REGS();
  RUN_STORE_8_IND(s, d);
op_STORE_16_IND:
  REGS();
  Store16(R[d], R[s]);
  NEXT();
op_STORE_32_IND:
  REGS();
  RUN_STORE_32_IND(s, d);
op_PUSH:
  REGS();
  RUN_PUSH(s, d);
op_PUSH_IMM:
  IMM();
  R[7] -= 4;
  if (!STACK_OK(R[7])) goto stack_error;
  Store32(R[7], imm);
  NEXT();
op_POP:
  REGS();
  R[7] += 4;
  // The new r7 is tested: the top word of the stack can be pushed but never popped.
  if (!STACK_OK(R[7])) goto stack_error;
  R[d] = Load32(R[7] - 4);
  NEXT();
op_ENTER:
  IMM();
  ENTER_FROM(R[7]);
op_LEAVE:
  IMM();
  if (!STACK_OK(R[7] + imm + kFrameSaveBytes)) {
    // The outermost frame of the stack: the program ends with its result in r0.
    context->state = SCRIPT_STATE_ENDED;
    goto done;
  }
  {
    const uint32_t save = R[7] + imm;
    R[1] = Load32(save);
    R[2] = Load32(save + 4);
    R[3] = Load32(save + 8);
    R[4] = Load32(save + 12);
    R[5] = Load32(save + 16);
    R[6] = Load32(save + 20);
    R[7] = save + kFrameSaveBytes;
    // A function's leave is followed by its ret: that runs here, once the leave has been
    // counted and the stop flag read.
    CHECK();
    if (*pc != OP_RET) DISPATCH();
    ++pc;
    RET_FROM(save + kFrameSaveBytes);
  }
op_CALL: {
  IMM();
  const uint32_t sp = R[7] - 4;
  R[7] = sp;
  if (!STACK_OK(sp)) goto stack_error;
  Store32(sp, ScriptAddress(pc));
  pc = ScriptPointer(imm);
  // A function starts with its enter, which runs here once the call has been counted and
  // the stop flag read, with the stack pointer at hand.
  CHECK();
  if (*pc != OP_ENTER) {
    // A builtin starts with its trap (the stub's ret and the caller's clean-up follow it
    // there): the same, straight into the trap's handler.
    TO_OPCODE_HANDLER(TRAP);
  }
  std::memcpy(&imm, pc + 1, sizeof imm);
  pc += 5;
  ENTER_FROM(sp);
}
op_CALL_REG:
  REGS();
  if (R[s] == 0) {
    error = RUNTIME_ERROR_PROGRAM;
    goto raise;
  }
  R[7] -= 4;
  if (!STACK_OK(R[7])) goto stack_error;
  Store32(R[7], ScriptAddress(pc));
  pc = ScriptPointer(R[s]);
  NEXT();
op_RET:
  RET_FROM(R[7]);
op_PREOP: {
  REGS();
  IMM();
  const uint32_t address = R[s];
  const uint32_t value = Load32(address) + imm;
  Store32(address, value);
  R[d] = value;
  NEXT();
}
op_POSTOP: {
  REGS();
  IMM();
  const uint32_t address = R[s];
  const uint32_t value = Load32(address);
  Store32(address, value + imm);
  R[d] = value;
  NEXT();
}
op_PREINC_8: {
  REGS();
  const uint32_t address = R[s];
  const uint8_t value = static_cast<uint8_t>(Load8(address) + 1);
  Store8(address, value);
  R[d] = value;
  NEXT();
}
op_POSTINC_8: {
  REGS();
  const uint32_t address = R[s];
  const uint8_t value = Load8(address);
  Store8(address, value + 1u);
  R[d] = value;
  NEXT();
}
op_PREDEC_8: {
  REGS();
  const uint32_t address = R[s];
  const uint8_t value = static_cast<uint8_t>(Load8(address) - 1);
  Store8(address, value);
  R[d] = value;
  NEXT();
}
op_POSTDEC_8: {
  REGS();
  const uint32_t address = R[s];
  const uint8_t value = Load8(address);
  Store8(address, value - 1u);
  R[d] = value;
  NEXT();
}
op_PREINC_16: {
  REGS();
  const uint32_t address = R[s];
  const uint16_t value = static_cast<uint16_t>(Load16(address) + 1);
  Store16(address, value);
  R[d] = value;
  NEXT();
}
op_POSTINC_16: {
  REGS();
  const uint32_t address = R[s];
  const uint16_t value = Load16(address);
  Store16(address, value + 1u);
  R[d] = value;
  NEXT();
}
op_PREDEC_16: {
  REGS();
  const uint32_t address = R[s];
  const uint16_t value = static_cast<uint16_t>(Load16(address) - 1);
  Store16(address, value);
  R[d] = value;
  NEXT();
}
op_POSTDEC_16: {
  REGS();
  const uint32_t address = R[s];
  const uint16_t value = Load16(address);
  Store16(address, value - 1u);
  R[d] = value;
  NEXT();
}
op_ZERO_8_ABS:
  IMM();
  z = Load8(imm) == 0;
  NEXT();
op_ZERO_16_ABS:
  IMM();
  z = Load16(imm) == 0;
  NEXT();
op_ZERO_32_ABS:
  IMM();
  z = Load32(imm) == 0;
  NEXT();
op_ZERO_8_FRAME:
  IMM();
  z = Load8(R[6] + imm) == 0;
  NEXT();
op_ZERO_16_FRAME:
  IMM();
  z = Load16(R[6] + imm) == 0;
  NEXT();
op_ZERO_32_FRAME:
  IMM();
  z = Load32(R[6] + imm) == 0;
  NEXT();
op_CMP:
  REGS();
  RUN_CMP(s, d);
op_CMP_IMM:
  REGS();
  RUN_CMP_IMM(s, d);
op_SET:
  REGS();
  R[d] = R[s] == 0;
  NEXT();
op_ADD:
  REGS();
  RUN_ADD(s, d);
op_ADD_IMM:
  REGS();
  IMM();
  R[d] += imm;
  NEXT();
op_SUB:
  REGS();
  RUN_SUB(s, d);
op_SUB_IMM:
  REGS();
  IMM();
  FLAGS(R[d], imm);
  R[d] -= imm;
  NEXT();
op_MUL:
  REGS();
  RUN_MUL(s, d);
op_DIV:
  REGS();
  if (R[s] == 0) goto divide_error;
  R[d] = SignedQuotient(R[d], R[s]);
  NEXT();
op_MOD:
  REGS();
  if (R[s] == 0) goto divide_error;
  R[d] = SignedRemainder(R[d], R[s]);
  NEXT();
op_SHL:
  REGS();
  RUN_SHL(s, d);
op_SHR:
  REGS();
  R[d] = ShiftRightLogical(R[d], R[s]);
  NEXT();
op_SAR:
  REGS();
  R[d] = ShiftRightArithmetic(R[d], R[s]);
  NEXT();
op_NEG:
  REGS();
  R[d] = 0u - R[s];
  NEXT();
op_NOT:
  REGS();
  R[d] = ~R[s];
  NEXT();
op_AND:
  REGS();
  RUN_AND(s, d);
op_OR:
  REGS();
  RUN_OR(s, d);
op_XOR:
  REGS();
  RUN_XOR(s, d);
op_JMP:
  JUMP_IF(true);
op_JE:
  JUMP_IF(z);
op_JNE:
  JUMP_IF(!z);
op_JG:
  JUMP_IF(!l && !z);
op_JGE:
  JUMP_IF(!l || z);
op_JL:
  JUMP_IF(l && !z);
op_JLE:
  JUMP_IF(l || z);
op_JA:
  JUMP_IF(!b && !z);
op_JAE:
  JUMP_IF(!b || z);
op_JB:
  JUMP_IF(b && !z);
op_JBE:
  JUMP_IF(b || z);
op_FTOI:
  REGS();
  R[d] = static_cast<uint32_t>(FloatToInt(BitsFloat(R[s])));
  NEXT();
op_ITOF:
  REGS();
  R[d] = FloatBits(IntToFloat(static_cast<int32_t>(R[s])));
  NEXT();
op_FADD:
  REGS();
  R[d] = FloatBits(BitsFloat(R[d]) + BitsFloat(R[s]));
  NEXT();
op_FSUB: {
  REGS();
  const float x = BitsFloat(R[d]);
  const float y = BitsFloat(R[s]);
  // Ordered comparisons: a NaN leaves Z and L 0.
  z = x == y;
  l = x < y;
  b = 0;
  R[d] = FloatBits(x - y);
  NEXT();
}
op_FMUL:
  REGS();
  R[d] = FloatBits(BitsFloat(R[d]) * BitsFloat(R[s]));
  NEXT();
op_FDIV:
  REGS();
  R[d] = FloatBits(BitsFloat(R[d]) / BitsFloat(R[s]));
  NEXT();
op_FMOD:
  REGS();
  R[d] = FloatBits(FloatRemainder(BitsFloat(R[d]), BitsFloat(R[s])));
  NEXT();
op_FNEG:
  REGS();
  R[d] = NegateFloatBits(R[s]);
  NEXT();

op_illegal:
  error = RUNTIME_ERROR_OPCODE;
  goto raise;
divide_error:
  error = RUNTIME_ERROR_DIVIDE;
  goto raise;
stack_error:
  error = RUNTIME_ERROR_STACK;
raise:
  SAVE_STATE();
  if (g_sliceEndHandler) g_sliceEndHandler();
  RaiseRuntimeError(context, error);
  return 1;
done:
  SAVE_STATE();
  return 1;

#undef LOAD_STATE
#undef SAVE_STATE
#undef LOAD_STATE_WITH
#undef SAVE_STATE_WITH
#undef COPY_BLOCK
#undef COPY_REGISTERS
#undef REGS
#undef IMM
#undef STACK_OK
#undef CHECK
#undef NEXT
#undef FLAGS
#undef JUMP_IF
#undef ENTER_FROM
#undef PUSH_VALUE
#undef RET_FROM
#undef DISPATCH
#undef TO_HANDLER
#undef TO_OPCODE_HANDLER
#undef SPECIALIZED_HANDLER
}

}  // namespace

int ExecProgram(ScriptContext* context) {
  const int result = RunSlice(context);
  if (g_sliceEndHandler) g_sliceEndHandler();
  return result;
}
